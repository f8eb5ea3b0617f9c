-- Drives Neovim's built-in LSP client against zyk-lsp on GAME.TXT: waits for the spelling
-- diagnostic of a misspelt word, takes its "Change to" quick fix and applies it, and writes
-- what it saw, one line each, to the file named by ZYK_NVIM_RESULT.
local result = {}
local function note(text) table.insert(result, text) end
local function finish()
  local file = io.open(os.getenv("ZYK_NVIM_RESULT"), "w")
  file:write(table.concat(result, "\n") .. "\n")
  file:close()
  vim.cmd("qall!")
end

local ok, failure = pcall(function()
  vim.cmd("edit GAME.TXT")
  local buffer = vim.api.nvim_get_current_buf()
  local id = vim.lsp.start_client({ name = "zyk-lsp", cmd = { os.getenv("ZYK_LSP") },
                                    root_dir = vim.fn.getcwd() })
  vim.lsp.buf_attach_client(buffer, id)
  local client = vim.lsp.get_client_by_id(id)
  vim.wait(10000, function() return client.initialized end, 20)
  vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
  local found
  for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
    note("diagnostic " .. diagnostic.lnum .. " " .. diagnostic.col .. " " .. diagnostic.severity
         .. " " .. diagnostic.message)
    found = found or diagnostic
  end
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) },
                   range = { start = { line = found.lnum, character = found.col },
                             ["end"] = { line = found.end_lnum, character = found.end_col } },
                   context = { diagnostics = { found.user_data.lsp } } }
  local answers = vim.lsp.buf_request_sync(buffer, "textDocument/codeAction", params, 10000)
  for _, answer in pairs(answers or {}) do
    for _, action in ipairs(answer.result or {}) do
      note("action " .. action.title)
      if action.title == 'Change to "clearing"' then
        vim.lsp.util.apply_workspace_edit(action.edit, client.offset_encoding)
      end
    end
  end
  note("line " .. vim.api.nvim_buf_get_lines(buffer, found.lnum, found.lnum + 1, false)[1])
end)
if not ok then note("failure " .. tostring(failure)) end
finish()
