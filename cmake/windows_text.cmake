# Writes a text file for Windows: lines end in CR LF.
#   cmake -DINPUT=FILE -DOUTPUT=FILE -P windows_text.cmake
# or, with INPUT and OUTPUT set, include(windows_text.cmake) in an install script.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUTPUT} "${text}")
