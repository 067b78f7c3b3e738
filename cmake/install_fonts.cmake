# Run at install time (install(SCRIPT)). The fonts that assetgen copied from Debian's font
# packages are installed as links to those packages' files, so the Debian package depends on
# them instead of carrying second copies; a font that is not on this machine goes in as the copy.
# Set by install(CODE) before: NUMI_FONTS_SOURCE (the tree's fonts/), NUMI_FONTS_DESTINATION
# (relative to the prefix), NUMI_SYSTEM_FONT_DIRS.
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${NUMI_FONTS_DESTINATION}")
file(MAKE_DIRECTORY "${destination}")
file(GLOB fonts "${NUMI_FONTS_SOURCE}/*")
foreach(font ${fonts})
  get_filename_component(name "${font}" NAME)
  set(target "")
  foreach(dir ${NUMI_SYSTEM_FONT_DIRS})
    if(NOT target AND EXISTS "${dir}/${name}")
      set(target "${dir}/${name}")
    endif()
  endforeach()
  file(REMOVE "${destination}/${name}")
  if(target)
    # Relative to where the prefix will finally be (DESTDIR is only a staging folder), as
    # Debian wants links within /usr.
    file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}/${NUMI_FONTS_DESTINATION}" "${target}")
    message(STATUS "Linking: ${destination}/${name} -> ${relative}")
    file(CREATE_LINK "${relative}" "${destination}/${name}" SYMBOLIC)
  else()
    message(STATUS "Installing: ${destination}/${name}")
    file(COPY "${font}" DESTINATION "${destination}")
  endif()
endforeach()
