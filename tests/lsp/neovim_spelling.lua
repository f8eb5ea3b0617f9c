-- Neovim's built-in LSP client on GAME.TXT: the spelling diagnostic of a misspelt word, its
-- quick fixes, and the line after the "Change to" fix is applied, one note each.
local harness = dofile("neovim_lsp.lua")

harness.run(function()
  local buffer, client = harness.open("GAME.TXT")
  local found
  for _, diagnostic in ipairs(harness.diagnostics(buffer)) do
    harness.note("diagnostic " .. diagnostic.lnum .. " " .. diagnostic.col .. " "
                 .. diagnostic.severity .. " " .. diagnostic.message)
    found = found or diagnostic
  end
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) },
                   range = { start = { line = found.lnum, character = found.col },
                             ["end"] = { line = found.end_lnum, character = found.end_col } },
                   context = { diagnostics = { found.user_data.lsp } } }
  local answers = vim.lsp.buf_request_sync(buffer, "textDocument/codeAction", params, 10000)
  for _, answer in pairs(answers or {}) do
    for _, action in ipairs(answer.result or {}) do
      harness.note("action " .. action.title)
      if action.title == 'Change to "clearing"' then
        vim.lsp.util.apply_workspace_edit(action.edit, client.offset_encoding)
      end
    end
  end
  harness.note("line " .. vim.api.nvim_buf_get_lines(buffer, found.lnum, found.lnum + 1, false)[1])
end)
