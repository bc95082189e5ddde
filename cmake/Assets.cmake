# Builds the runtime assets folder next to the binaries: SVG art under assets/art is
# rasterised to PNG with rsvg-convert; every other file is copied as it is.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(BC_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE BC_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
     ${CMAKE_SOURCE_DIR}/assets/*)
set(BC_ASSET_OUTPUTS)
foreach(rel ${BC_ASSET_FILES})
  set(src ${CMAKE_SOURCE_DIR}/assets/${rel})
  get_filename_component(ext ${rel} EXT)
  if(ext STREQUAL ".svg")
    string(REGEX REPLACE "\\.svg$" ".png" out_rel ${rel})
    set(out ${BC_ASSETS_OUT}/${out_rel})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${RSVG_CONVERT} -o ${out} ${src}
      DEPENDS ${src} VERBATIM)
  else()
    set(out ${BC_ASSETS_OUT}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src} VERBATIM)
  endif()
  list(APPEND BC_ASSET_OUTPUTS ${out})
endforeach()
add_custom_target(bc_assets ALL DEPENDS ${BC_ASSET_OUTPUTS})
