// The claim of .TXT message texts by their first line (editors/vscode/message-texts.js), run
// with node's test runner; the editor's API is stood in for by the few calls the claim makes.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const { isMessageText, claimMessageTexts } =
  require(path.join(__dirname, '..', '..', 'editors', 'vscode', 'message-texts.js'));

test('a .TXT file is a message text by its first line', () => {
  const cases = [
    ['QUEST.TXT', '1,Welcome to your new FENLO game.', true],
    ['quest.txt', '-$1F,  indented', true],
    ['ROOMS.TXT', '.LONG', true],
    ['ROOMS.TXT', '.INCLUDE MORE', true],
    ['QUEST.TXT', '3,', true],
    ['notes.txt', 'Dear diary, today', false],
    ['notes.txt', '', false],
    ['QUEST.TXT', '1 ,blank before the comma', false],
    ['QUEST.TXT', '.long', false],
    ['QUEST.TXT', '.LONG ', false],
    ['QUEST.FNS', '1,a game source is no message text', false],
  ];
  for (const [fileName, firstLine, expected] of cases) {
    assert.strictEqual(isMessageText(fileName, firstLine), expected, `${fileName}: ${firstLine}`);
  }
});

function fakeEditor(documents, settingOn = true) {
  const claimed = [];
  const listeners = [];
  const vscode = {
    workspace: {
      textDocuments: documents,
      getConfiguration: () => ({ get: (key, fallback) => (settingOn ? fallback : false) }),
      onDidOpenTextDocument: (listener) => { listeners.push(listener); return { dispose() {} }; },
    },
    languages: { setTextDocumentLanguage: (document, id) => claimed.push([document.fileName, id]) },
  };
  return { vscode, claimed, open: (document) => listeners.forEach((l) => l(document)) };
}

function document(fileName, languageId, firstLine) {
  return { fileName, languageId, lineCount: 1, lineAt: () => ({ text: firstLine }) };
}

test('open and newly opened plain-text message texts are claimed', () => {
  const editor = fakeEditor([document('/g/QUEST.TXT', 'plaintext', '1,Hello'),
                             document('/g/notes.txt', 'plaintext', 'Hello')]);
  const context = { subscriptions: [] };
  claimMessageTexts(editor.vscode, context);
  editor.open(document('/g/MORE.TXT', 'plaintext', '.SHORT'));
  editor.open(document('/g/OTHER.TXT', 'markdown', '1,set by the user'));
  assert.deepStrictEqual(editor.claimed,
                         [['/g/QUEST.TXT', 'fenlo-text'], ['/g/MORE.TXT', 'fenlo-text']]);
  assert.strictEqual(context.subscriptions.length, 1);
});

test('the setting turns the claim off', () => {
  const editor = fakeEditor([document('/g/QUEST.TXT', 'plaintext', '1,Hello')], false);
  claimMessageTexts(editor.vscode, { subscriptions: [] });
  assert.deepStrictEqual(editor.claimed, []);
});
