# Stages every prebuilt build folder under ${ROOT}/Buildings with what the
# program needs to run from it, here or from a deployment made of it: the
# program, its configuration, "Game.bat", "Engine.initiation" and an empty
# "Loggings"; and copies the icon theme's licence beside the tree's
# documentation. Windows_x86_Ed is also the folder the program runs in after
# a build; Deploy copies each folder as it is.
set(BUILDS Windows_x86 Windows_x86_u Windows_x86_Ed Windows_x86_Ed_u)
file(COPY_FILE ${ICON_LICENCE} ${ROOT}/Documentation/Tango-icon-theme-licence.txt ONLY_IF_DIFFERENT)
foreach(build ${BUILDS})
  set(dir ${ROOT}/Buildings/${build})
  file(MAKE_DIRECTORY ${dir}/Configurations ${dir}/Loggings)
  # Hard links where the file system allows them: four copies of the
  # program would cost four times its size.
  file(REMOVE ${dir}/velmoran)
  file(CREATE_LINK ${EXE} ${dir}/velmoran COPY_ON_ERROR)
  file(COPY_FILE ${GENERATED}/plugins.cfg ${dir}/Configurations/plugins.cfg ONLY_IF_DIFFERENT)
  file(COPY_FILE ${SRC}/Configurations/ogre.cfg ${dir}/Configurations/ogre.cfg ONLY_IF_DIFFERENT)
  file(COPY_FILE ${SRC}/Configurations/resources_d.cfg ${dir}/Configurations/resources_d.cfg ONLY_IF_DIFFERENT)
  file(COPY ${SRC}/Game.bat DESTINATION ${dir}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # The user's settings survive a rebuild: the first file only. It names the
  # OGRE renderer, so that a new user's first editor shows its 3D views.
  if(NOT EXISTS ${dir}/Engine.initiation)
    file(WRITE ${dir}/Engine.initiation "str_current_project=NULL\nstr_current_grphics_renderer=Ogre1\n")
  endif()
endforeach()
