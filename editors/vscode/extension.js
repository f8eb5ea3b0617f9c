// The extension's code: everything else it gives (grammars, the problem matcher) is declared
// in package.json. The language server's client comes from npm (package-lock.json pins it).
'use strict';

const vscode = require('vscode');
const { claimMessageTexts } = require('./message-texts');
const { startLanguageServer } = require('./language-server');

let client = null;

function activate(context) {
  claimMessageTexts(vscode, context);
  try {
    client = startLanguageServer(vscode, context, require('vscode-languageclient/node'));
  } catch (error) {
    // Without `npm ci` in the extension's folder there is no client: the grammars stay.
    client = null;
  }
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
