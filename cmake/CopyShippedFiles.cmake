# Copies the shipped files (data/: languages, help, plug-ins, rules) beside the
# program, where it looks for them. file(COPY) skips files that are up to date.
if(IS_DIRECTORY "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}")
endif()
