# Writes the page, index.html, with the length of the module it loads, so that its
# progress bar can count the bytes even when the server sends them compressed:
# cmake -DPAGE=web_page.html -DWASM=volmira.wasm -DOUT=index.html -P web_page.cmake
file(SIZE ${WASM} VOLMIRA_WASM_BYTES)
configure_file(${PAGE} ${OUT} @ONLY)
