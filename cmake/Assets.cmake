# Builds the runtime assets folder next to the binaries: SVG art under assets/art is
# rasterised to PNG with rsvg-convert at 100 pixels per world unit into art/ and, for the
# screens, at each density kit::AssetCache picks from into art-<density>/ (the game loads the
# one nearest above the window's); every other file is copied as it is.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# Pixels per world unit; the same list as kit::AssetCache::kDensities.
set(BC_ART_DENSITIES 75 110 145)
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
    if(out_rel MATCHES "^art/" AND NOT out_rel MATCHES "^art/(skeletons|demo)/")
      foreach(density ${BC_ART_DENSITIES})
        string(REGEX REPLACE "^art/" "art-${density}/" dense_rel ${out_rel})
        set(dense ${BC_ASSETS_OUT}/${dense_rel})
        get_filename_component(dense_dir ${dense} DIRECTORY)
        math(EXPR whole "${density} / 100")
        math(EXPR frac "${density} % 100 + 100")
        string(SUBSTRING ${frac} 1 2 frac)
        set(zoom ${whole}.${frac})
        add_custom_command(OUTPUT ${dense}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${dense_dir}
          COMMAND ${RSVG_CONVERT} --zoom=${zoom} -o ${dense} ${src}
          DEPENDS ${src} VERBATIM)
        list(APPEND BC_ASSET_OUTPUTS ${dense})
      endforeach()
    endif()
  else()
    set(out ${BC_ASSETS_OUT}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src} VERBATIM)
  endif()
  list(APPEND BC_ASSET_OUTPUTS ${out})
endforeach()
add_custom_target(bc_assets ALL DEPENDS ${BC_ASSET_OUTPUTS})
