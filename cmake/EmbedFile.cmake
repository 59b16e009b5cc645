# cmake -DIN=file -DOUT=header.h -DNAME=symbol -P EmbedFile.cmake
# Writes a header holding the file's bytes as an array, for data the
# executable carries in itself (the window icon).
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Made at build time from ${IN}: do not edit.\n#pragma once\n\ninline constexpr unsigned char ${NAME}[] = {\n${bytes}\n};\n")
