"""An X display that takes connections and never answers them, as a stuck X server
would: it prints its display number (its TCP port less 6000, on 127.0.0.1), then
"connected" for each connection it takes, which it holds open unanswered.
    silent_display.py"""
import socket
import sys

server = socket.socket()
for number in range(100, 1000):
    try:
        server.bind(('127.0.0.1', 6000 + number))
        break
    except OSError:
        continue
else:
    sys.exit('silent_display: no free display number')
server.listen()
print(number, flush=True)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    print('connected', flush=True)
