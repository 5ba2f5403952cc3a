# Writes the desktop entry with the full path of the installed program in its
# Exec line, so that a launcher finds it whether or not its folder (often
# ~/.local/bin) is on the desktop session's PATH. Runs at install time, since
# `cmake --install --prefix` chooses the folder only then.
#
# In:  VANTREL_DESKTOP_TEMPLATE  the entry with @VANTREL_DESKTOP_EXEC@ in it
#      VANTREL_DESKTOP_OUTPUT    where to write the filled-in entry
#      VANTREL_BINDIR            the program's folder, relative to the prefix or absolute
#      VANTREL_EXECUTABLE        the program's file name
#      CMAKE_INSTALL_PREFIX      as the install run sets it (without DESTDIR,
#                                which is only where the files are staged)

set(program "${VANTREL_BINDIR}/${VANTREL_EXECUTABLE}")
if(NOT IS_ABSOLUTE "${VANTREL_BINDIR}")
  set(program "${CMAKE_INSTALL_PREFIX}/${program}")
endif()
cmake_path(NORMAL_PATH program)

# The Exec value's own rules: "%" starts a field code, so it is doubled; a path
# with a blank or a character the shell would act on is written in double
# quotes, inside which '"', '`', '$' and '\' take a backslash.
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
set(needs_quotes FALSE)
foreach(reserved " " "\t" "\n" "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "$" "*" "?" "#" "(" ")" "`")
  string(FIND "${exec}" "${reserved}" at)
  if(at GREATER_EQUAL 0)
    set(needs_quotes TRUE)
  endif()
endforeach()
if(needs_quotes)
  string(REPLACE "\\" "\\\\" exec "${exec}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
endif()
# Then the escapes of every string value of a desktop entry.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")

set(VANTREL_DESKTOP_EXEC "${exec}")
configure_file("${VANTREL_DESKTOP_TEMPLATE}" "${VANTREL_DESKTOP_OUTPUT}" @ONLY)
