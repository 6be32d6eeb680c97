# The DICOM reader parses files from outside, so some builds compile it on their own: the sanitized
# copies of its tests, the replay of the fuzz inputs, and the libFuzzer target (a project of its own,
# built with clang, that includes this file too).
set(OVT_DICOM_READER_DIR ${CMAKE_CURRENT_LIST_DIR}/../OVT_Common/dicom)
set(OVT_DICOM_READER_SOURCES
  ${OVT_DICOM_READER_DIR}/ovt_dicom_global.h ${OVT_DICOM_READER_DIR}/dicomframereader.h
  ${OVT_DICOM_READER_DIR}/dicomfile.h ${OVT_DICOM_READER_DIR}/dicomfile.cpp
  ${OVT_DICOM_READER_DIR}/compressedframecheck.h ${OVT_DICOM_READER_DIR}/compressedframecheck.cpp
  ${OVT_DICOM_READER_DIR}/compressedframedecoder.h ${OVT_DICOM_READER_DIR}/compressedframedecoder.cpp
  ${OVT_DICOM_READER_DIR}/dicomframepacing.h ${OVT_DICOM_READER_DIR}/dicomframepacing.cpp
  ${OVT_DICOM_READER_DIR}/dicominforeader.h ${OVT_DICOM_READER_DIR}/dicominforeader.cpp
  ${OVT_DICOM_READER_DIR}/qdicomdecoder.h ${OVT_DICOM_READER_DIR}/qdicomdecoder.cpp)

# ovt_add_sanitized_reader_executable(NAME SOURCES ... [LIBS ...])
# An executable with its own copy of the reader, both compiled under AddressSanitizer and UBSan; the
# rest of the project (the settings service the information map asks) is linked as usual.
function(ovt_add_sanitized_reader_executable name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  set(sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer)
  add_executable(${name} ${S_SOURCES} ${OVT_DICOM_READER_SOURCES})
  target_compile_definitions(${name} PRIVATE OVT_COMMON_LIBRARY OVT_DICOM_LIBRARY)
  target_compile_options(${name} PRIVATE ${sanitizers} -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE ${sanitizers})
  target_link_libraries(${name} PRIVATE ${S_LIBS} ${OVT_DCMTK_LIBRARIES})
  ovt_set_warnings(${name})
endfunction()
