/*
 * Builds the editor grid as one OGRE manual object of line segments in the y = 0 plane, coloured
 * per vertex. The constructor makes the three named materials when they do not exist yet. Build
 * records its arguments and fills the object. Each line's alpha comes from GetLineIntensity, and
 * the lines at x = 0 and z = 0 are blue and red.
 */
#include "viewports/Grid.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

namespace oged {

const std::string Grid::ms_MajorMaterial = "GridMajorMaterial";
const std::string Grid::ms_MediumMaterial = "GridMediumMaterial";
const std::string Grid::ms_MinorMaterial = "GridMinorMaterial";

float GetLineIntensity(float coordinate, const Ogre::Vector3& steps) {
  // The coordinate is first truncated toward zero, so 24.9 counts as 24. With steps (25, 250,
  // 500), both 50 and -250 give 1, and 7 gives 0. The first spacing is tested first, so a
  // coordinate on it gets 1 whatever the other spacings say.
  const int n = static_cast<int>(coordinate);
  if (steps.x < 1 || n % static_cast<int>(steps.x) == 0) return 1.0f;
  if (steps.y < 1 || n % static_cast<int>(steps.y) == 0) return 0.5f;
  if (steps.z < 1 || n % static_cast<int>(steps.z) == 0) return 0.2f;
  return 0.0f;
}

Grid::Grid() {
  const Ogre::ColourValue k(1.0f, 1.0f, 1.0f, 0.75f);
  Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
  for (const std::string* name : {&ms_MajorMaterial, &ms_MediumMaterial, &ms_MinorMaterial}) {
    // A material that already exists is kept as it is, so a second Grid neither recreates nor
    // resets it.
    if (materials.resourceExists(*name)) continue;
    Ogre::MaterialPtr material = materials.create(*name, "General");
    material->setReceiveShadows(false);
    Ogre::Technique* technique = material->getTechnique(0);
    technique->setLightingEnabled(true);
    Ogre::Pass* pass = technique->getPass(0);
    pass->setDiffuse(k);
    pass->setAmbient(k);
    pass->setSelfIllumination(k);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // The lines of alpha 0 are drawn too: writing their depth would hide the
    // opaque lines drawn after them behind lines that cannot be seen.
    pass->setDepthWriteEnabled(false);
    pass->setLightingEnabled(false);
    // The vertex colours give each line its colour and alpha.
    pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
  }
}

Grid::~Grid() = default;

Ogre::ManualObject* Grid::Build(Ogre::SceneManager* sceneManager, const std::string& name, const Ogre::Vector3& size,
                                const Ogre::Vector3& steps, const Ogre::Vector3& centre,
                                const Ogre::Vector3& fourth) {
  m_Size = size;
  m_Steps = steps;
  m_Centre = centre;
  m_Fourth = fourth;
  m_Manual = sceneManager->createManualObject(name);
  const Ogre::Vector3 min = centre - size / 2;
  const Ogre::Vector3 max = centre + size / 2;
  m_Manual->begin(ms_MajorMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                  Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
  // x steps by 1 from min.x up to and including max.x. A size of 1000 with a whole-number centre
  // gives 1001 lines. The test x == 0 is exact, so a blue line appears only when min.x is a whole
  // number.
  for (float x = min.x; x <= max.x; x += 1) {
    Ogre::ColourValue colour = x == 0 ? Ogre::ColourValue::Blue : Ogre::ColourValue::White;
    colour.a = GetLineIntensity(x, steps);
    m_Manual->position(x, 0, min.z);
    m_Manual->colour(colour);
    m_Manual->position(x, 0, max.z);
    m_Manual->colour(colour);
  }
  for (float z = min.z; z <= max.z; z += 1) {
    Ogre::ColourValue colour = z == 0 ? Ogre::ColourValue::Red : Ogre::ColourValue::White;
    colour.a = GetLineIntensity(z, steps);
    m_Manual->position(min.x, 0, z);
    m_Manual->colour(colour);
    m_Manual->position(max.x, 0, z);
    m_Manual->colour(colour);
  }
  m_Manual->end();
  return m_Manual;
}

}  // namespace oged
