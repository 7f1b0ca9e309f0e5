# Reading fonts, copied into ${TESSARINE_ASSETS_DIR}/fonts by tessarine_fonts.
#
# Most families come from npm's @fontsource packages (scripts/setup runs
# `npm ci`, which puts them under node_modules/); three come from Debian's
# font packages. Only the Latin subset in regular, italic and bold is shipped
# to keep the assets small. FontCatalog names the same files: change both
# together (tst_appearance checks that every catalogued file is here).

set(TESSARINE_FONTSOURCE_DIR ${PROJECT_SOURCE_DIR}/node_modules/@fontsource)
set(TESSARINE_FONTS_DIR ${TESSARINE_ASSETS_DIR}/fonts)

# <package>:<file> pairs; the file is under node_modules/@fontsource/<package>/files.
set(_tessarine_npm_fonts
  aclonica:aclonica-latin-400-normal.woff2
  actor:actor-latin-400-normal.woff2
  comfortaa:comfortaa-latin-400-normal.woff2
  comfortaa:comfortaa-latin-700-normal.woff2
  google-sans:google-sans-latin-400-normal.woff2
  google-sans:google-sans-latin-400-italic.woff2
  google-sans:google-sans-latin-700-normal.woff2
  google-sans-code:google-sans-code-latin-400-normal.woff2
  google-sans-code:google-sans-code-latin-400-italic.woff2
  google-sans-code:google-sans-code-latin-700-normal.woff2
  mulish:mulish-latin-400-normal.woff2
  mulish:mulish-latin-400-italic.woff2
  mulish:mulish-latin-700-normal.woff2
  nunito:nunito-latin-400-normal.woff2
  nunito:nunito-latin-400-italic.woff2
  nunito:nunito-latin-700-normal.woff2
  orbitron:orbitron-latin-400-normal.woff2
  orbitron:orbitron-latin-700-normal.woff2
  outfit:outfit-latin-400-normal.woff2
  outfit:outfit-latin-700-normal.woff2
  plus-jakarta-sans:plus-jakarta-sans-latin-400-normal.woff2
  plus-jakarta-sans:plus-jakarta-sans-latin-400-italic.woff2
  plus-jakarta-sans:plus-jakarta-sans-latin-700-normal.woff2
  poppins:poppins-latin-400-normal.woff2
  poppins:poppins-latin-400-italic.woff2
  poppins:poppins-latin-700-normal.woff2
  sansita-swashed:sansita-swashed-latin-400-normal.woff2
  sansita-swashed:sansita-swashed-latin-700-normal.woff2)

set(TESSARINE_DEBIAN_FONTS
  /usr/share/fonts/truetype/gentiumplus/GentiumPlus-Regular.ttf
  /usr/share/fonts/truetype/gentiumplus/GentiumPlus-Italic.ttf
  /usr/share/fonts/truetype/gentiumplus/GentiumPlus-Bold.ttf
  /usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf
  /usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Italic.otf
  /usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Bold.otf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf)

# The fonts are under the SIL Open Font License or Apache 2.0, both of which
# want the licence to travel with the files.
set(_tessarine_font_licenses
  /usr/share/doc/fonts-sil-gentiumplus/copyright:fonts-sil-gentiumplus.txt
  /usr/share/doc/fonts-opendyslexic/copyright:fonts-opendyslexic.txt
  /usr/share/doc/fonts-roboto/copyright:fonts-roboto.txt)

set(_tessarine_font_sources)
set(_tessarine_font_outputs)
set(_tessarine_missing_npm)
set(_tessarine_missing_debian)

foreach(entry IN LISTS _tessarine_npm_fonts)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 package)
  list(GET parts 1 file)
  set(src ${TESSARINE_FONTSOURCE_DIR}/${package}/files/${file})
  if(NOT EXISTS ${src})
    list(APPEND _tessarine_missing_npm ${src})
  endif()
  list(APPEND _tessarine_font_sources ${src})
  list(APPEND _tessarine_font_outputs ${TESSARINE_FONTS_DIR}/${file})
  list(APPEND _tessarine_font_licenses ${TESSARINE_FONTSOURCE_DIR}/${package}/LICENSE:fontsource-${package}.txt)
endforeach()
list(REMOVE_DUPLICATES _tessarine_font_licenses)

foreach(src IN LISTS TESSARINE_DEBIAN_FONTS)
  if(NOT EXISTS ${src})
    list(APPEND _tessarine_missing_debian ${src})
  endif()
  get_filename_component(file ${src} NAME)
  list(APPEND _tessarine_font_sources ${src})
  list(APPEND _tessarine_font_outputs ${TESSARINE_FONTS_DIR}/${file})
endforeach()

if(_tessarine_missing_npm)
  list(JOIN _tessarine_missing_npm "\n  " missing)
  message(FATAL_ERROR
    "The reading fonts from npm are not installed. Run scripts/setup "
    "(or `npm ci` in ${PROJECT_SOURCE_DIR}) and configure again. Missing:\n  ${missing}")
endif()
if(_tessarine_missing_debian)
  list(JOIN _tessarine_missing_debian "\n  " missing)
  message(FATAL_ERROR
    "The reading fonts from Debian are not installed. Run scripts/setup "
    "(it installs fonts-roboto, fonts-sil-gentiumplus and fonts-opendyslexic) "
    "and configure again. Missing:\n  ${missing}")
endif()

foreach(entry IN LISTS _tessarine_font_licenses)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 src)
  list(GET parts 1 name)
  # A missing licence text is not worth failing the build over.
  if(EXISTS ${src})
    list(APPEND _tessarine_font_sources ${src})
    list(APPEND _tessarine_font_outputs ${TESSARINE_FONTS_DIR}/licenses/${name})
  endif()
endforeach()

# One copy command per file, so touching one font recopies only that one.
foreach(src dst IN ZIP_LISTS _tessarine_font_sources _tessarine_font_outputs)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    VERBATIM)
endforeach()

add_custom_target(tessarine_fonts DEPENDS ${_tessarine_font_outputs})

# tessarine_assets is defined in tools/, which is added after this file is
# included: attach the dependency once the whole tree is configured.
function(tessarine_attach_fonts_to_assets)
  if(TARGET tessarine_assets)
    add_dependencies(tessarine_assets tessarine_fonts)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessarine_attach_fonts_to_assets)
