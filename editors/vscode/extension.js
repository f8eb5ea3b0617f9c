// The extension's code: everything else it gives (grammars, the problem matcher) is declared
// in package.json.
'use strict';

const vscode = require('vscode');
const { claimMessageTexts } = require('./message-texts');

function activate(context) {
  claimMessageTexts(vscode, context);
}

function deactivate() {}

module.exports = { activate, deactivate };
