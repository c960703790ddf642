# Writes the page, index.html, with the length and the SHA-256 of the module it
# loads, so that its progress bar can count the bytes even when the server sends
# them compressed, and any damage to them shows:
# cmake -DPAGE=web_page.html -DWASM=volmira.wasm -DOUT=index.html -P web_page.cmake
file(SIZE ${WASM} VOLMIRA_WASM_BYTES)
file(SHA256 ${WASM} VOLMIRA_WASM_SHA256)
configure_file(${PAGE} ${OUT} @ONLY)
