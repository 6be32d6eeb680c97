# ovt_add_qml_module(<target> URI <uri> [RESOURCE_PREFIX <prefix>] DIR <folder>
#                    FILES [<sub-folder>:] <file>... [INTERNAL <file>...] [TYPENAMES <file>=<Name>...]
#                    [IMPORTS <module target>...])
#
# Makes <target> the backing library of the QML module <uri> 1.0 (qt_add_qml_module, no plug-in): the
# module writes its qmldir and compiles its QML and JavaScript files at build time into the target's
# resources. A <target> that does not exist yet is made a static library, to be linked into the
# library or program that holds the module's umbrella. FILES are paths below DIR, in a sub-folder per
# screen or concern ("dates:" makes the file names after it mean dates/<name>, up to the next such
# word); every file keeps the resource path of its name alone, <prefix>/<uri as a path>/<file name>,
# so that the URLs the plug-ins return and the program loads stay, and so does each file's implicit
# import of its own folder (how the files of a module see one another). Two files of one module may
# therefore not share a name, and every QML and JavaScript file under DIR must be listed: a forgotten
# one would be missing at run time.
# INTERNAL names files that get no qmldir entry: only the module's own files see them, through their folder.
# TYPENAMES names a JavaScript file in the qmldir; JavaScript files without a name get no entry.
# IMPORTS makes <uri> an umbrella: its qmldir imports the modules of those targets (made before with
# this function), so whoever imports <uri> sees their types too; they are linked into <target>, their
# files count as listed under DIR, and no type name may be in two of them or in <target> and one of them.
# Byte code only: the same compiler the engine runs, without ahead-of-time C++ for bindings.
# `type` joins the names an umbrella module shows (`shown`); a name shown twice stops the configure.
macro(ovt_qml_claim_type why)
  if(type IN_LIST shown)
    message(FATAL_ERROR "${M_URI}: the type ${type} ${why}")
  endif()
  list(APPEND shown ${type})
endmacro()

function(ovt_add_qml_module target)
  cmake_parse_arguments(M "" "URI;RESOURCE_PREFIX;DIR" "FILES;INTERNAL;TYPENAMES;IMPORTS" ${ARGN})
  if(NOT M_RESOURCE_PREFIX)
    set(M_RESOURCE_PREFIX /)
  endif()
  set(paths)
  set(names)
  set(folder ${M_DIR})
  foreach(file IN LISTS M_FILES)
    if(file MATCHES "^(.+):$")
      set(folder ${M_DIR}/${CMAKE_MATCH_1})
      continue()
    endif()
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${folder})
    get_filename_component(name ${file} NAME)
    if(name IN_LIST names)
      message(FATAL_ERROR "${M_URI}: two files named ${name}; they would share one resource path")
    endif()
    list(APPEND names ${name})
    list(APPEND paths ${path})
    set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${name})
    if(name MATCHES "\\.js$")
      set_source_files_properties(${path} PROPERTIES QT_QML_SKIP_QMLDIR_ENTRY TRUE)
    endif()
  endforeach()
  set(listed ${paths})
  set(imports)
  set(shown)
  foreach(module IN LISTS M_IMPORTS)
    get_target_property(module_uri ${module} QT_QML_MODULE_URI)
    get_target_property(module_paths ${module} OVT_QML_PATHS)
    get_target_property(module_types ${module} OVT_QML_TYPES)
    list(APPEND imports ${module_uri})
    list(APPEND listed ${module_paths})
    foreach(type IN LISTS module_types)
      ovt_qml_claim_type("comes from two of its modules")
    endforeach()
  endforeach()
  file(GLOB_RECURSE present CONFIGURE_DEPENDS ${M_DIR}/*.qml ${M_DIR}/*.js)
  foreach(path IN LISTS present)
    if(NOT path IN_LIST listed)
      message(FATAL_ERROR "${M_URI}: ${path} is in no module; add it to the FILES of its module")
    endif()
  endforeach()
  # INTERNAL and TYPENAMES name files by their names alone.
  foreach(name IN LISTS M_INTERNAL)
    list(FIND names ${name} index)
    if(index LESS 0)
      message(FATAL_ERROR "${M_URI}: INTERNAL ${name} is not among the FILES")
    endif()
    list(GET paths ${index} path)
    set_source_files_properties(${path} PROPERTIES QT_QML_SKIP_QMLDIR_ENTRY TRUE)
  endforeach()
  foreach(pair IN LISTS M_TYPENAMES)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 type)
    list(FIND names ${name} index)
    if(index LESS 0)
      message(FATAL_ERROR "${M_URI}: TYPENAMES ${name} is not among the FILES")
    endif()
    list(GET paths ${index} path)
    set_source_files_properties(${path} PROPERTIES QT_QML_SOURCE_TYPENAME ${type} QT_QML_SKIP_QMLDIR_ENTRY FALSE)
  endforeach()
  # The names the module shows (its qmldir's types), for the check of an umbrella that imports it.
  set(types)
  foreach(path IN LISTS paths)
    get_source_file_property(skip ${path} QT_QML_SKIP_QMLDIR_ENTRY)
    get_source_file_property(type ${path} QT_QML_SOURCE_TYPENAME)
    if(NOT type)
      get_filename_component(type ${path} NAME_WE)
    endif()
    if(NOT skip)
      ovt_qml_claim_type("is also in one of the modules it imports")
      list(APPEND types ${type})
    endif()
  endforeach()
  set(made OFF)
  if(NOT TARGET ${target})
    add_library(${target} STATIC)
    # Linked into a shared library.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(made ON)
  endif()
  set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode
                                             OVT_QML_PATHS "${paths}" OVT_QML_TYPES "${types}")
  if(M_IMPORTS)
    target_link_libraries(${target} PRIVATE ${M_IMPORTS})
  endif()
  # The build folder of a module ends in the path of its URI, where the QML tools look for it.
  string(REPLACE "." "/" uri_path ${M_URI})
  qt_add_qml_module(${target} URI ${M_URI} VERSION 1.0 RESOURCE_PREFIX ${M_RESOURCE_PREFIX}
                    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qmlmodules/${uri_path}
                    NO_PLUGIN NO_GENERATE_QMLTYPES QML_FILES ${paths} IMPORTS ${imports}
                    OUTPUT_TARGETS generated)
  # Nothing of a static module is for the shared library's users: exported, its symbols would only
  # lengthen the library's symbol table and its loading.
  if(made)
    foreach(t ${target} ${target}_qmlcache ${generated})
      if(TARGET ${t})
        set_target_properties(${t} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
      endif()
    endforeach()
  endif()
  # The generated loader needs only the public qqmlprivate.h of Qt QML, not the private headers,
  # which Debian ships in a package of their own.
  foreach(t ${target} ${target}_qmlcache)
    if(TARGET ${t})
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(libs ${t} ${property})
        if(libs)
          list(TRANSFORM libs REPLACE "Qt6::QmlPrivate" "Qt6::Qml")
          set_property(TARGET ${t} PROPERTY ${property} "${libs}")
        endif()
      endforeach()
    endif()
  endforeach()
  # Generated code: the project's warning flags are not for it.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "/\\.rcc/")
  if(sources)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -w)
  endif()
endfunction()
