-- What the Neovim scripts of tests/lsp share: Neovim's built-in LSP client started with
-- zyk-lsp (ZYK_LSP) on a file of the current directory, and the notes of what the script
-- saw, written one a line to the file named by ZYK_NVIM_RESULT as Neovim quits.
local harness = {}
local notes = {}

function harness.note(text) table.insert(notes, text) end

-- Edits `name` with zyk-lsp attached and waits for the initialize handshake; the buffer and
-- the client.
function harness.open(name)
  vim.cmd("edit " .. name)
  local buffer = vim.api.nvim_get_current_buf()
  local id = vim.lsp.start_client({ name = "zyk-lsp", cmd = { os.getenv("ZYK_LSP") },
                                    root_dir = vim.fn.getcwd() })
  vim.lsp.buf_attach_client(buffer, id)
  local client = vim.lsp.get_client_by_id(id)
  vim.wait(10000, function() return client.initialized end, 20)
  return buffer, client
end

-- The buffer's diagnostics, once it has any (none after ten seconds).
function harness.diagnostics(buffer)
  vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
  return vim.diagnostic.get(buffer)
end

-- Runs `script`, notes the error it raises as "failure ...", writes the notes and quits.
function harness.run(script)
  local ok, failure = pcall(script)
  if not ok then harness.note("failure " .. tostring(failure)) end
  local file = io.open(os.getenv("ZYK_NVIM_RESULT"), "w")
  file:write(table.concat(notes, "\n") .. "\n")
  file:close()
  vim.cmd("qall!")
end

return harness
