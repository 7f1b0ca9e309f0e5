# The app's own pictures and sounds, made from the sources in media/ into
# ${TESSARINE_ASSETS_DIR} by tessarine_media: the reward medal is drawn as SVG
# and rendered with rsvg-convert (librsvg2-bin), the sounds are synthesised
# with sox (sox, libsox-fmt-mp3). scripts/setup installs all three.

set(TESSARINE_MEDIA_DIR ${PROJECT_SOURCE_DIR}/media)

find_program(TESSARINE_RSVG_CONVERT rsvg-convert)
find_program(TESSARINE_SOX sox)
if(NOT TESSARINE_RSVG_CONVERT OR NOT TESSARINE_SOX)
  message(FATAL_ERROR
    "rsvg-convert and sox are needed to make the app's pictures and sounds. "
    "Run scripts/setup (it installs librsvg2-bin, sox and libsox-fmt-mp3) and configure again.")
endif()

# Pictures drawn as SVG, rendered at <name>:<pixels>: the reward medal at
# three times its 120 pixel slot, the application's mark for the first
# onboarding slide.
set(_tessarine_picture_outputs)
foreach(picture IN ITEMS reward:360 tessarine:480)
  string(REPLACE ":" ";" parts ${picture})
  list(GET parts 0 name)
  list(GET parts 1 size)
  set(svg ${TESSARINE_MEDIA_DIR}/${name}.svg)
  set(png ${TESSARINE_ASSETS_DIR}/images/${name}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARINE_ASSETS_DIR}/images
    COMMAND ${TESSARINE_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering images/${name}.png"
    VERBATIM)
  list(APPEND _tessarine_picture_outputs ${png})
endforeach()

set(_tessarine_sound_recipe ${TESSARINE_MEDIA_DIR}/make-sound.sh)
set(_tessarine_sound_outputs)
foreach(sound IN ITEMS award new)
  set(out ${TESSARINE_ASSETS_DIR}/audio/${sound}.mp3)
  add_custom_command(
    OUTPUT ${out}
    COMMAND sh ${_tessarine_sound_recipe} ${sound} ${out}
    DEPENDS ${_tessarine_sound_recipe}
    COMMENT "Synthesising audio/${sound}.mp3"
    VERBATIM)
  list(APPEND _tessarine_sound_outputs ${out})
endforeach()

add_custom_target(tessarine_media DEPENDS ${_tessarine_picture_outputs} ${_tessarine_sound_outputs})

# tessarine_assets is defined in tools/, which is added after this file is
# included: attach the dependency once the whole tree is configured.
function(tessarine_attach_media_to_assets)
  if(TARGET tessarine_assets)
    add_dependencies(tessarine_assets tessarine_media)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessarine_attach_media_to_assets)
