# The decorative picture of the examination report's cover is drawn by a
# small program. Not part of the ordinary build: the picture is committed in
# resources/images and compiled into the program. Redraw it with
#   cmake --build <build dir> --target tj_regenerate_cover_picture
add_executable(tj_cover_picture_generator EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/src/reports/generator/DrawCoverPicture.cpp)
target_link_libraries(tj_cover_picture_generator PRIVATE Qt6::Gui)
target_compile_options(tj_cover_picture_generator PRIVATE ${TJ_WARNINGS})
set_target_properties(tj_cover_picture_generator PROPERTIES AUTOMOC OFF)

add_custom_target(tj_regenerate_cover_picture
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:tj_cover_picture_generator> ${CMAKE_SOURCE_DIR}/resources/images/report_cover.png
  DEPENDS tj_cover_picture_generator
  COMMENT "Drawing resources/images/report_cover.png"
  VERBATIM)
