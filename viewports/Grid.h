#pragma once
// The editor's grid: lines in the horizontal plane around the view origin,
// drawn as one OGRE manual object of line lists.
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <string>

namespace oged {

// The alpha of the grid line at a coordinate: 1 on the first spacing, 0.5 on
// the second, 0.2 on the third, 0 elsewhere (a spacing below 1 takes every line).
float GetLineIntensity(float coordinate, const Ogre::Vector3& steps);

class Grid {
 public:
  // Makes the grid materials unless they exist already.
  Grid();
  // The manual object stays with its scene manager.
  virtual ~Grid();

  Ogre::ManualObject* Build(Ogre::SceneManager* sceneManager, const std::string& name, const Ogre::Vector3& size,
                            const Ogre::Vector3& steps, const Ogre::Vector3& centre, const Ogre::Vector3& fourth);

  static const std::string ms_MajorMaterial;   // "GridMajorMaterial", the one the lines use
  static const std::string ms_MediumMaterial;  // "GridMediumMaterial"
  static const std::string ms_MinorMaterial;   // "GridMinorMaterial"

 private:
  Ogre::ManualObject* m_Manual = nullptr;
  Ogre::Vector3 m_Size = Ogre::Vector3::ZERO;
  Ogre::Vector3 m_Steps = Ogre::Vector3::ZERO;
  Ogre::Vector3 m_Centre = Ogre::Vector3::ZERO;
  Ogre::Vector3 m_Fourth = Ogre::Vector3::ZERO;
};

}  // namespace oged
