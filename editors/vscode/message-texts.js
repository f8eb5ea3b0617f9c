// Which documents are FENLO message texts. A file of no other language is claimed by the
// "firstLine" pattern of package.json; a .TXT file, which the editor opens as plain text,
// is claimed here when its first line matches that same pattern (a message line such as
// "1,Welcome." or a directive such as ".LONG"), so notes and other .txt files stay plain text.
'use strict';

const manifest = require('./package.json');

const MESSAGE_TEXT = 'fenlo-text';
const firstLinePattern = new RegExp(
  manifest.contributes.languages.find((language) => language.id === MESSAGE_TEXT).firstLine);

function isMessageText(fileName, firstLine) {
  return /\.txt$/i.test(fileName) && firstLinePattern.test(firstLine);
}

// Gives the message text language to every open and every newly opened plain-text document
// that is one; the setting "zyk.claimMessageTexts": false turns this off.
function claimMessageTexts(vscode, context) {
  const claim = (document) => {
    if (document.languageId !== 'plaintext' || document.lineCount === 0) return;
    if (!vscode.workspace.getConfiguration('zyk', document).get('claimMessageTexts', true)) return;
    if (isMessageText(document.fileName, document.lineAt(0).text)) {
      vscode.languages.setTextDocumentLanguage(document, MESSAGE_TEXT);
    }
  };
  vscode.workspace.textDocuments.forEach(claim);
  context.subscriptions.push(vscode.workspace.onDidOpenTextDocument(claim));
}

module.exports = { isMessageText, claimMessageTexts };
