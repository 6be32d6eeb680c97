# ovt_precompile_qml(<target> <qrc file>...)
#
# Compiles the QML and JavaScript files of the given resource files to byte code at build time and
# links them into <target>, so that the engine does not compile them at every first start (its disk
# cache is empty then). The files stay in the resources under the same paths: the engine finds the
# compiled unit of "qrc:/qml/main.qml" by that path and reads the source only where none is linked.
# Byte code only: the same compiler the engine runs, without ahead-of-time C++ for bindings.
if(TARGET Qt6::qmlcachegen)
  set(OVT_QMLCACHEGEN $<TARGET_FILE:Qt6::qmlcachegen>)
else()
  find_program(OVT_QMLCACHEGEN qmlcachegen HINTS /usr/lib/qt6/libexec NO_DEFAULT_PATH)
endif()

function(ovt_precompile_qml target)
  if(NOT OVT_QMLCACHEGEN)
    message(WARNING "qmlcachegen not found: ${target} compiles its QML at start-up")
    return()
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/qmlcache_${target})
  set(resource_paths)
  set(compiled)
  foreach(qrc IN LISTS ARGN)
    get_filename_component(qrc_dir ${qrc} DIRECTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
    file(READ ${qrc} text)
    # One block per <qresource>, each with its prefix.
    string(REGEX MATCHALL "<qresource[^>]*>.*</qresource>" blocks "${text}")
    string(REPLACE "</qresource>" "</qresource>;" blocks "${blocks}")
    foreach(block IN LISTS blocks)
      if(NOT block MATCHES "<qresource")
        continue()
      endif()
      set(prefix "/")
      if(block MATCHES "<qresource[^>]*prefix=\"([^\"]*)\"")
        set(prefix "${CMAKE_MATCH_1}")
      endif()
      if(NOT prefix MATCHES "/$")
        string(APPEND prefix "/")
      endif()
      string(REGEX MATCHALL "<file[^>]*>[^<]+</file>" entries "${block}")
      foreach(entry IN LISTS entries)
        string(REGEX REPLACE "<file[^>]*>([^<]+)</file>" "\\1" file "${entry}")
        set(name "${file}")
        if(entry MATCHES "alias=\"([^\"]+)\"")
          set(name "${CMAKE_MATCH_1}")
        endif()
        if(NOT name MATCHES "\\.(qml|js|mjs)$")
          continue()
        endif()
        get_filename_component(source ${file} ABSOLUTE BASE_DIR ${qrc_dir})
        set(resource_path "${prefix}${name}")
        string(REGEX REPLACE "^/+" "" flat "${resource_path}")
        string(REGEX REPLACE "[/.$#?]" "_" flat "${flat}")
        set(output ${out_dir}/${target}_${flat}.cpp)
        add_custom_command(
          OUTPUT ${output}
          COMMAND ${OVT_QMLCACHEGEN} --bare --only-bytecode --resource-path "${resource_path}" -o ${output} ${source}
          DEPENDS ${OVT_QMLCACHEGEN} ${source}
          VERBATIM)
        list(APPEND resource_paths "${resource_path}")
        list(APPEND compiled ${output})
      endforeach()
    endforeach()
  endforeach()
  if(NOT compiled)
    return()
  endif()
  # The loader's name must end in "qmlcache_loader.cpp": that is how the tool knows what to write.
  set(list_file ${out_dir}/${target}_qml_files.rsp)
  list(JOIN resource_paths "\n" list_text)
  file(GENERATE OUTPUT ${list_file} CONTENT "${list_text}\n")
  set(loader ${out_dir}/${target}_qmlcache_loader.cpp)
  add_custom_command(
    OUTPUT ${loader}
    COMMAND ${OVT_QMLCACHEGEN} --resource-name qmlcache_${target} -o ${loader} @${list_file}
    DEPENDS ${OVT_QMLCACHEGEN} ${list_file} ${ARGN}
    VERBATIM)
  # Generated code: the project's warning flags are not for it.
  set_source_files_properties(${compiled} ${loader} PROPERTIES SKIP_AUTOGEN ON GENERATED TRUE COMPILE_OPTIONS -w)
  target_sources(${target} PRIVATE ${compiled} ${loader})
  # The generated code includes only the public qqmlprivate.h.
  target_link_libraries(${target} PRIVATE Qt6::Qml)
endfunction()
