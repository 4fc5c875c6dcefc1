# Copies the program and its configuration into the working folder, and the
# icon theme's licence beside the tree's documentation.
file(MAKE_DIRECTORY ${WORK}/Configurations ${WORK}/Loggings)
file(COPY_FILE ${EXE} ${WORK}/velmoran ONLY_IF_DIFFERENT)
file(COPY_FILE ${GENERATED}/plugins.cfg ${WORK}/Configurations/plugins.cfg ONLY_IF_DIFFERENT)
file(COPY_FILE ${SRC}/Configurations/ogre.cfg ${WORK}/Configurations/ogre.cfg ONLY_IF_DIFFERENT)
file(COPY_FILE ${SRC}/Configurations/resources_d.cfg ${WORK}/Configurations/resources_d.cfg ONLY_IF_DIFFERENT)
file(COPY_FILE ${ICON_LICENCE} ${ROOT}/Documentation/Tango-icon-theme-licence.txt ONLY_IF_DIFFERENT)
file(COPY ${SRC}/Game.bat DESTINATION ${WORK}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The user's settings survive a rebuild: the first file only.
if(NOT EXISTS ${WORK}/Engine.initiation)
  file(WRITE ${WORK}/Engine.initiation "str_current_project=NULL\nstr_current_grphics_renderer=wxOpenGL\n")
endif()
