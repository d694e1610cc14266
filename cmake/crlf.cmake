# crlf.cmake - copies a text file with every line ended in CR LF, as the
# Windows package's text files are:
#   cmake -DIN=SOURCE -DOUT=TARGET -P cmake/crlf.cmake   (IN may be OUT)
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
