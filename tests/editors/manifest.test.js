// The extension's manifest (editors/vscode/package.json), run with node's test runner: every
// setting the scripts read is declared, and the files of its languages are saved in the
// 8-bit encoding the game reads.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const manifest = require(path.join(__dirname, '..', '..', 'editors', 'vscode', 'package.json'));

test('every setting the extension reads is declared', () => {
  const declared = Object.keys(manifest.contributes.configuration.properties).sort();
  assert.deepStrictEqual(declared, ['zyk.claimMessageTexts', 'zyk.languageServer.enabled',
                                    'zyk.languageServer.path']);
});

test('each language of the extension is read and saved as ISO 8859-1', () => {
  const languages = manifest.contributes.languages.map((language) => language.id);
  assert.deepStrictEqual(languages, ['fenlo', 'fenlo-text', 'zyk-help']);
  const defaults = manifest.contributes.configurationDefaults;
  for (const id of languages) {
    assert.strictEqual(defaults[`[${id}]`]?.['files.encoding'], 'iso88591', id);
  }
});
