-- Neovim's built-in LSP client on CAVE.FNS: the initialize handshake, go to definition, hover
-- and the diagnostic of a broken line, one note each.
local harness = dofile("neovim_lsp.lua")

harness.run(function()
  local buffer, client = harness.open("CAVE.FNS")
  harness.note("initialized " .. tostring(client.initialized))

  -- Go to definition of the exit W = 4 of node 5 (line 60).
  vim.api.nvim_win_set_cursor(0, { 60, 66 })
  vim.lsp.buf.definition()
  vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= 60 end, 20)
  local cursor = vim.api.nvim_win_get_cursor(0)
  harness.note("definition " .. cursor[1] .. " " .. cursor[2])

  -- Hover on MESSAGE(0) = 6 of node 6 (line 61).
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) },
                   position = { line = 60, character = 63 } }
  local answers = vim.lsp.buf_request_sync(buffer, "textDocument/hover", params, 10000)
  for _, answer in pairs(answers or {}) do
    if answer.result then harness.note("hover " .. answer.result.contents.value:gsub("\n", " ")) end
  end

  -- Break line 75 and wait for its diagnostic.
  local line = vim.api.nvim_buf_get_lines(buffer, 74, 75, false)[1]
  vim.api.nvim_buf_set_lines(buffer, 74, 75, false, { (line:gsub("ROVER", "ROVERX")) })
  for _, diagnostic in ipairs(harness.diagnostics(buffer)) do
    harness.note("diagnostic " .. diagnostic.lnum .. " " .. diagnostic.col .. " "
                 .. diagnostic.message)
  end
end)
