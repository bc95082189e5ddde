# Builds the runtime assets folder next to the binaries: SVG art under assets/art is
# rasterised to PNG with rsvg-convert at 100 pixels per world unit into art/ and, for the
# screens, at each density kit::AssetCache picks from into art-<density>/ (the game loads the
# one nearest above the window's); every other file is copied as it is.
#
# Pictures larger than a view, or shown only in part, (BC_TILED_ART, each with its tiles' size)
# come out as tiles instead of one PNG: <name>/<column>-<row>.png, each that many pixels of the
# 100-per-unit art across and down (the last column and row take what is left), so the game
# decodes them side by side and keeps on the GPU only those near the view (kit::tiles).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# Pixels per world unit; the same list as kit::AssetCache::kDensities.
set(BC_ART_DENSITIES 60 75 110 145)
# <side> for squares, <width>x<height> else, and +<margin> for sides left out; multiples of 20,
# so a tile is whole pixels at every density. The opening's background shows about half of
# itself at 20:9, most of its width and little of its height: strips as wide as any view keep
# what is decoded near the view and cost a frame no more copies of a row than the whole picture
# did. No view is wider than 18 units, 1398 pixels of it about its middle.
set(BC_TILED_ART art/telescope/landscape.svg=400 art/opening/background.svg=1440x60+240)
# Tiled pictures that are also shown whole (the splash shows the opening's background whole).
set(BC_WHOLE_TOO art/opening/background.svg)
set(BC_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE BC_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
     ${CMAKE_SOURCE_DIR}/assets/*)
set(BC_ASSET_OUTPUTS)

# rsvg-convert's --zoom for a density: 145 -> 1.45.
function(bc_zoom density out)
  math(EXPR whole "${density} / 100")
  math(EXPR frac "${density} % 100 + 100")
  string(SUBSTRING ${frac} 1 2 frac)
  set(${out} ${whole}.${frac} PARENT_SCOPE)
endfunction()

# One PNG of `src` at `density` pixels per unit.
function(bc_rasterise src out density)
  bc_zoom(${density} zoom)
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${RSVG_CONVERT} --zoom=${zoom} -o ${out} ${src}
    DEPENDS ${src} VERBATIM)
  set(BC_ASSET_OUTPUTS ${BC_ASSET_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()

# The tiles of `src` at `density` into the folder `out_dir`, `tile` ("<side>" or
# "<width>x<height>", then "+<margin>" to leave that much of each side out) pixels at 100 per
# unit: each one the SVG drawn on a page of the tile's size, shifted so the tile's corner is the
# page's.
function(bc_rasterise_tiles src out_dir density tile)
  set(margin 0)
  if(tile MATCHES "^(.*)\\+([0-9]+)$")
    set(tile ${CMAKE_MATCH_1})
    set(margin ${CMAKE_MATCH_2})
  endif()
  if(tile MATCHES "^([0-9]+)x([0-9]+)$")
    set(tile_w ${CMAKE_MATCH_1})
    set(tile_h ${CMAKE_MATCH_2})
  else()
    set(tile_w ${tile})
    set(tile_h ${tile})
  endif()
  file(READ ${src} head LIMIT 400)
  if(NOT head MATCHES "width=\"([0-9]+)\" height=\"([0-9]+)\"")
    message(FATAL_ERROR "${src}: the <svg> element needs whole width and height attributes")
  endif()
  math(EXPR width "${CMAKE_MATCH_1} - ${margin}")
  set(height ${CMAKE_MATCH_2})
  bc_zoom(${density} zoom)
  math(EXPR last_x "(${width} - ${margin} - 1) / ${tile_w}")
  math(EXPR last_y "(${height} - 1) / ${tile_h}")
  set(outputs)
  foreach(col RANGE ${last_x})
    foreach(row RANGE ${last_y})
      math(EXPR left "${margin} + ${col} * ${tile_w}")
      math(EXPR top "${row} * ${tile_h}")
      math(EXPR w "${width} - ${left}")
      math(EXPR h "${height} - ${top}")
      if(w GREATER tile_w)
        set(w ${tile_w})
      endif()
      if(h GREATER tile_h)
        set(h ${tile_h})
      endif()
      # In output pixels, rounded up: a last row that ends mid-pixel keeps its edge.
      math(EXPR left "${left} * ${density} / 100")
      math(EXPR top "${top} * ${density} / 100")
      math(EXPR w "(${w} * ${density} + 99) / 100")
      math(EXPR h "(${h} * ${density} + 99) / 100")
      set(out ${out_dir}/${col}-${row}.png)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${RSVG_CONVERT} --zoom=${zoom} --page-width=${w} --page-height=${h}
                --left=-${left} --top=-${top} -o ${out} ${src}
        DEPENDS ${src} VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endforeach()
  # Tiles of an earlier cut would join the picture's grid.
  file(GLOB cut_before ${out_dir}/*.png)
  foreach(old ${cut_before})
    if(NOT old IN_LIST outputs)
      file(REMOVE ${old})
    endif()
  endforeach()
  set(BC_ASSET_OUTPUTS ${BC_ASSET_OUTPUTS} ${outputs} PARENT_SCOPE)
endfunction()

foreach(rel ${BC_ASSET_FILES})
  set(src ${CMAKE_SOURCE_DIR}/assets/${rel})
  get_filename_component(ext ${rel} EXT)
  if(ext STREQUAL ".svg")
    string(REGEX REPLACE "\\.svg$" ".png" out_rel ${rel})
    string(REGEX REPLACE "\\.svg$" "" tiles_rel ${rel})
    set(tiled "")
    foreach(entry ${BC_TILED_ART})
      if(entry MATCHES "^${rel}=([0-9]+(x[0-9]+)?(\\+[0-9]+)?)$")
        set(tiled ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(FIND BC_WHOLE_TOO ${rel} whole_too)
    if(tiled)
      bc_rasterise_tiles(${src} ${BC_ASSETS_OUT}/${tiles_rel} 100 ${tiled})
    endif()
    if(NOT tiled OR whole_too GREATER -1)
      bc_rasterise(${src} ${BC_ASSETS_OUT}/${out_rel} 100)
    endif()
    if(out_rel MATCHES "^art/" AND NOT out_rel MATCHES "^art/(skeletons|demo)/")
      foreach(density ${BC_ART_DENSITIES})
        string(REGEX REPLACE "^art/" "art-${density}/" dense_rel ${out_rel})
        string(REGEX REPLACE "^art/" "art-${density}/" dense_tiles ${tiles_rel})
        if(tiled)
          bc_rasterise_tiles(${src} ${BC_ASSETS_OUT}/${dense_tiles} ${density} ${tiled})
        endif()
        if(NOT tiled OR whole_too GREATER -1)
          bc_rasterise(${src} ${BC_ASSETS_OUT}/${dense_rel} ${density})
        endif()
      endforeach()
    endif()
  else()
    set(out ${BC_ASSETS_OUT}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND BC_ASSET_OUTPUTS ${out})
  endif()
endforeach()
add_custom_target(bc_assets ALL DEPENDS ${BC_ASSET_OUTPUTS})
