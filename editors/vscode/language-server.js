// Starts zyk-lsp through vscode-languageclient for game sources and message texts. When the
// program cannot be started the grammars and the problem matcher work on as before.
'use strict';

const DOCUMENTS = [
  { scheme: 'file', language: 'fenlo' },
  { scheme: 'file', language: 'fenlo-text' },
];

// The client, or null when the setting turns the server off; `languageClient` is the
// vscode-languageclient/node module.
function startLanguageServer(vscode, context, languageClient) {
  const settings = vscode.workspace.getConfiguration('zyk.languageServer');
  if (!settings.get('enabled', true)) return null;
  const command = settings.get('path', 'zyk-lsp') || 'zyk-lsp';
  const server = { command, args: [], transport: languageClient.TransportKind.stdio };
  const client = new languageClient.LanguageClient(
    'zyk-lsp', 'ZYK language server', server, { documentSelector: DOCUMENTS });
  client.start().catch((error) => {
    vscode.window.showWarningMessage(
      `ZYK: ${command} could not be started (${error.message}); highlighting goes on without it.`);
  });
  context.subscriptions.push({ dispose: () => client.stop() });
  return client;
}

module.exports = { startLanguageServer, DOCUMENTS };
