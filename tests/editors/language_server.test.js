// The extension's client start-up (editors/vscode/language-server.js) with stand-ins for the
// editor and vscode-languageclient: zyk-lsp is started over standard input and output for the
// game sources and message texts, the path setting is used, a failed start only warns, and
// the setting that turns it off starts nothing.
'use strict';

const assert = require('assert');
const path = require('path');
const { startLanguageServer } = require(path.join(__dirname, '../../editors/vscode/language-server.js'));

function editor(settings) {
  const warnings = [];
  return {
    warnings,
    workspace: { getConfiguration: () => ({ get: (key, fallback) => (key in settings ? settings[key] : fallback) }) },
    window: { showWarningMessage: (text) => warnings.push(text) },
  };
}

function clientModule(startFails) {
  const made = [];
  class LanguageClient {
    constructor(id, name, server, options) {
      Object.assign(this, { id, name, server, options, stopped: false });
      made.push(this);
    }
    start() { return startFails ? Promise.reject(new Error('spawn zyk-lsp ENOENT')) : Promise.resolve(); }
    stop() { this.stopped = true; return Promise.resolve(); }
  }
  return { made, LanguageClient, TransportKind: { stdio: 0 } };
}

(async () => {
  const vscode = editor({ path: '/opt/zyk/bin/zyk-lsp' });
  const module = clientModule(false);
  const context = { subscriptions: [] };
  const client = startLanguageServer(vscode, context, module);
  assert.strictEqual(client.server.command, '/opt/zyk/bin/zyk-lsp');
  assert.strictEqual(client.server.transport, 0);
  assert.deepStrictEqual(client.options.documentSelector.map((d) => d.language), ['fenlo', 'fenlo-text']);
  context.subscriptions[0].dispose();
  assert.ok(client.stopped);

  const missing = editor({});
  const failing = clientModule(true);
  assert.strictEqual(startLanguageServer(missing, { subscriptions: [] }, failing).server.command, 'zyk-lsp');
  await new Promise((resolve) => setImmediate(resolve));
  assert.match(missing.warnings[0], /zyk-lsp could not be started/);

  const off = clientModule(false);
  assert.strictEqual(startLanguageServer(editor({ enabled: false }), { subscriptions: [] }, off), null);
  assert.strictEqual(off.made.length, 0);
  console.log('language server start-up: ok');
})().catch((error) => { console.error(error); process.exit(1); });
