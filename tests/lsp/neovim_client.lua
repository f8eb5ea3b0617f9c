-- Drives Neovim's built-in LSP client against zyk-lsp on CAVE.FNS and writes what it saw,
-- one finding a line, to the file named by ZYK_NVIM_RESULT.
local result = {}
local function note(text) table.insert(result, text) end
local function finish()
  local file = io.open(os.getenv("ZYK_NVIM_RESULT"), "w")
  file:write(table.concat(result, "\n") .. "\n")
  file:close()
  vim.cmd("qall!")
end

local ok, failure = pcall(function()
  vim.cmd("edit CAVE.FNS")
  local buffer = vim.api.nvim_get_current_buf()
  local id = vim.lsp.start_client({ name = "zyk-lsp", cmd = { os.getenv("ZYK_LSP") },
                                    root_dir = vim.fn.getcwd() })
  vim.lsp.buf_attach_client(buffer, id)
  local client = vim.lsp.get_client_by_id(id)
  vim.wait(10000, function() return client.initialized end, 20)
  note("initialized " .. tostring(client.initialized))

  -- Go to definition of the exit W = 4 of node 5 (line 60).
  vim.api.nvim_win_set_cursor(0, { 60, 66 })
  vim.lsp.buf.definition()
  vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= 60 end, 20)
  local cursor = vim.api.nvim_win_get_cursor(0)
  note("definition " .. cursor[1] .. " " .. cursor[2])

  -- Hover on MESSAGE(0) = 6 of node 6 (line 61).
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) },
                   position = { line = 60, character = 63 } }
  local answers = vim.lsp.buf_request_sync(buffer, "textDocument/hover", params, 10000)
  for _, answer in pairs(answers or {}) do
    if answer.result then note("hover " .. answer.result.contents.value:gsub("\n", " ")) end
  end

  -- Break line 75 and wait for its diagnostic.
  local line = vim.api.nvim_buf_get_lines(buffer, 74, 75, false)[1]
  vim.api.nvim_buf_set_lines(buffer, 74, 75, false, { (line:gsub("ROVER", "ROVERX")) })
  vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
  for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
    note("diagnostic " .. diagnostic.lnum .. " " .. diagnostic.col .. " " .. diagnostic.message)
  end
end)
if not ok then note("failure " .. tostring(failure)) end
finish()
