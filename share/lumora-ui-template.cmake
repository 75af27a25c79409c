# Writes the translation template of the program's sources:
#   cmake -DLUPDATE=<lupdate> -DSOURCES=<src folder> -DOUTPUT=<file.ts> -P lumora-ui-template.cmake
foreach(v LUPDATE SOURCES OUTPUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "lumora-ui-template.cmake needs -D${v}=...")
  endif()
endforeach()
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# A fresh template each time: no merge with an older one.
file(REMOVE ${OUTPUT})
execute_process(
    COMMAND ${LUPDATE} -silent -recursive -extensions cpp,h -locations relative
            ${SOURCES} -ts ${OUTPUT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "lupdate failed (${result})")
endif()
