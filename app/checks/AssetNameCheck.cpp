// Every sound clip, sprite and animation controller a data file names exists. Which fields
// hold such names is the table below: a component that gains a field naming a clip, a sprite
// or a controller adds a row. Defaults written in the class count too, since the game plays
// them when a file leaves the field alone. Templates are checked by the loader (a reference
// to a missing template fails the file).
#include <fmt/core.h>

#include <string>
#include <string_view>

#include "app/checks/DataCheck.h"
#include "engine/core/Fields.h"

namespace qm::app {
namespace {

enum class AssetKind { Clip, Sprite, Controller };

// One row of the table. The kind picks the lookup and the wording of the message; recordField
// matters just for lists of records and stays empty for a plain text or a list of texts.
struct AssetField {
  std::string_view component;  // the class, or a base class, that declares the field
  std::string_view field;      // a text, a list of texts, or a list of records
  AssetKind kind;
  std::string_view recordField = {};  // in a list of records: the record's text that names it
};

// Names are compared exactly, case included, and a row that matches no field checks nothing, so a
// renamed field needs its row renamed too. Row order does not matter, because the whole table is
// scanned for each field. Name the class that declares the field and leave out its subclasses:
// they match through their base, and a second row for one of them would report the same problem
// twice.
constexpr AssetField ASSET_FIELDS[] = {
    // engine
    {"SoundSource", "clip", AssetKind::Clip},
    {"Animator", "controller", AssetKind::Controller},
    {"UiImage", "sprite", AssetKind::Sprite},
    {"UiButton", "pressedSprite", AssetKind::Sprite},
    {"UiButton", "disabledSprite", AssetKind::Sprite},
    {"MinimapMarker", "icon", AssetKind::Sprite},
    // the session
    {"GameController", "deathClips", AssetKind::Clip},
    // the player and weapons
    {"PlayerWeapons", "changesnd", AssetKind::Clip},
    {"WeaponBehaviour", "fireSnd", AssetKind::Clip},
    {"WeaponBehaviour", "meleeSnd", AssetKind::Clip},
    {"WeaponBehaviour", "reloadSnd", AssetKind::Clip},
    {"WeaponBehaviour", "reloadLastSnd", AssetKind::Clip},
    {"WeaponBehaviour", "noammoSnd", AssetKind::Clip},
    {"WeaponBehaviour", "readySnd", AssetKind::Clip},
    {"WeaponBehaviour", "pullSnd", AssetKind::Clip},
    {"WeaponBehaviour", "blockSound", AssetKind::Clip},
    {"ShellEjector", "shellSounds", AssetKind::Clip},
    {"IronSights", "sightsUpSnd", AssetKind::Clip},
    {"IronSights", "sightsDownSnd", AssetKind::Clip},
    {"PlayerCharacter", "painLittle", AssetKind::Clip},
    {"PlayerCharacter", "painBig", AssetKind::Clip},
    {"PlayerCharacter", "painDrown", AssetKind::Clip},
    {"PlayerCharacter", "die", AssetKind::Clip},
    {"PlayerCharacter", "dieDrown", AssetKind::Clip},
    {"PlayerMotor", "jumpfx", AssetKind::Clip},
    {"PlayerMotor", "catchBreath", AssetKind::Clip},
    {"PlayerMotor", "gasp", AssetKind::Clip},
    {"FootstepSounds", "dirtSteps", AssetKind::Clip},
    {"FootstepSounds", "stoneSteps", AssetKind::Clip},
    {"FootstepSounds", "grassSteps", AssetKind::Clip},
    {"FootstepSounds", "gravelSteps", AssetKind::Clip},
    {"FootstepSounds", "sandSteps", AssetKind::Clip},
    {"FootstepSounds", "defaultSteps", AssetKind::Clip},
    {"FootstepSounds", "woodSteps", AssetKind::Clip},
    {"FootstepSounds", "metalSteps", AssetKind::Clip},
    {"FootstepSounds", "waterSounds", AssetKind::Clip},
    {"FootstepSounds", "climbSounds", AssetKind::Clip},
    {"FootstepSounds", "proneSteps", AssetKind::Clip},
    {"FootstepSounds", "foliageRustles", AssetKind::Clip},
    {"FootstepSounds", "dirtLand", AssetKind::Clip},
    {"FootstepSounds", "metalLand", AssetKind::Clip},
    {"FootstepSounds", "woodLand", AssetKind::Clip},
    {"FootstepSounds", "waterLand", AssetKind::Clip},
    {"FootstepSounds", "stoneLand", AssetKind::Clip},
    {"WaterZone", "underwaterSound", AssetKind::Clip},
    {"ElevatorCrushZone", "squishSnd", AssetKind::Clip},
    {"PlayerCharacter", "hitMarker", AssetKind::Clip},
    {"PlayerCharacter", "enterBulletTimeFx", AssetKind::Clip},
    {"PlayerCharacter", "exitBulletTimeFx", AssetKind::Clip},
    {"PlayerCharacter", "aimingReticle", AssetKind::Sprite},
    {"PlayerCharacter", "hitmarkerReticle", AssetKind::Sprite},
    {"PlayerCharacter", "pickupReticle", AssetKind::Sprite},
    {"PlayerCharacter", "swapReticle", AssetKind::Sprite},
    {"PlayerCharacter", "noPickupReticle", AssetKind::Sprite},
    {"PlayerCharacter", "weaponSprite", AssetKind::Sprite},
    {"PlayerCharacter", "amoSprite", AssetKind::Sprite},
    {"PlayerCharacter", "radarSprite", AssetKind::Sprite},
    {"PlayerCharacter", "grenadeSprite", AssetKind::Sprite},
    {"WeaponPickup", "pickupSound", AssetKind::Clip},
    {"WeaponPickup", "fullSound", AssetKind::Clip},
    {"WeaponPickup", "weaponPickupReticle", AssetKind::Sprite},
    {"AmmoPickup", "pickupSound", AssetKind::Clip},
    {"AmmoPickup", "fullSound", AssetKind::Clip},
    {"AmmoPickup", "ammoPickupReticle", AssetKind::Sprite},
    {"HealthPickup", "pickupSound", AssetKind::Clip},
    {"HealthPickup", "fullSound", AssetKind::Clip},
    {"HealthPickup", "healthPickupReticle", AssetKind::Sprite},
    {"FoodPickup", "pickupSound", AssetKind::Clip},
    {"FoodPickup", "fullSound", AssetKind::Clip},
    {"DrinkPickup", "pickupSound", AssetKind::Clip},
    {"DrinkPickup", "fullSound", AssetKind::Clip},
    {"MineExplosion", "explosionFX", AssetKind::Clip},
    {"MineExplosion", "beepFx", AssetKind::Clip},
    {"FoliageRustle", "fenceRustles", AssetKind::Clip},
    // enemies
    {"CharacterDamage", "dieSound", AssetKind::Clip},
    {"NpcHitZone", "headShot", AssetKind::Clip},
    {"NpcAttack", "firesnd", AssetKind::Clip},
    {"NpcAI", "stayFx1", AssetKind::Clip},
    {"NpcAI", "stayFx2", AssetKind::Clip},
    {"NpcAI", "followFx1", AssetKind::Clip},
    {"NpcAI", "followFx2", AssetKind::Clip},
    {"NpcAI", "moveToFx1", AssetKind::Clip},
    {"NpcAI", "moveToFx2", AssetKind::Clip},
    {"NpcAI", "jokeFx", AssetKind::Clip},
    {"NpcAI", "jokeFx2", AssetKind::Clip},
    {"NpcAI", "tauntSnds", AssetKind::Clip},
    {"NpcAI", "alertSnds", AssetKind::Clip},
    {"NpcAI", "footSteps", AssetKind::Clip},
    {"WaveManager", "waveSounds", AssetKind::Clip},
    {"EnemySoldierAI", "FireSound", AssetKind::Clip},
    {"EnemySoldierAI", "AlertSounds", AssetKind::Clip},
    {"EnemySoldierAI", "DeadSound", AssetKind::Clip},
    {"EnemySoldierAI", "HitSound", AssetKind::Clip},
    {"EnemySoldierAI", "ReloadSound", AssetKind::Clip},
    {"EnemySoldierAI", "flashSound", AssetKind::Clip},
    // the zombie waves
    {"ZombieWaveController", "controllers", AssetKind::Controller, "controller"},
    // menus
    {"LevelButton", "unlockedLevel", AssetKind::Sprite},
    {"LevelButton", "lockedLevel", AssetKind::Sprite},
    {"MainMenuController", "soundsOn", AssetKind::Sprite},
    {"MainMenuController", "soundsOff", AssetKind::Sprite},
    {"WeaponStoreManager", "weaponSprites", AssetKind::Sprite},
    {"WeaponStoreManager", "spr_SelectedButton", AssetKind::Sprite},
    {"WeaponStoreManager", "spr_UnSelectedButton", AssetKind::Sprite},
};

// The words used in a problem line. The switch has no default, so a compiler can warn when a new
// kind is left out; the return after it covers a value that is none of the enumerators.
std::string_view KindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Clip:
      return "sound clip";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Controller:
      return "animation controller";
  }
  return "asset";
}

// True when the component's class or one of its ancestors has this name. It walks the base
// pointers until they run out and looks at class names alone, so the caller must match the field
// name itself. A class derived from WeaponBehaviour, for instance, is held to the WeaponBehaviour
// rows.
bool Declares(const engine::ComponentType& type, std::string_view name) {
  for (const engine::ComponentType* t = &type; t; t = t->base)
    if (t->name == name) return true;
  return false;
}

// The texts of a field: itself, each element of a list of texts, or the named text of each
// record of a list of records.
std::vector<const std::string*> TextsOf(const engine::FieldInfo& field,
                                        std::string_view recordField) {
  // Holds pointers and copies no text, so the result is for use at once, while the component still
  // holds the same values.
  std::vector<const std::string*> texts;
  if (field.kind == engine::FieldKind::String) {
    texts.push_back(static_cast<const std::string*>(field.ptr));
  } else if (field.kind == engine::FieldKind::List) {
    // The list's element type is not known here; its size and elements are reached through the
    // functions that come with the field, which take the untyped pointer.
    const std::size_t size = field.list->size(field.ptr);
    for (std::size_t i = 0; i < size; ++i) {
      // A fresh list for each element, so fields of earlier elements are not gathered again.
      engine::FieldList element;
      field.list->visitElement(field.ptr, i, element);
      for (const engine::FieldInfo& info : element.fields) {
        // A list of texts: an element shows up as a String field. It counts only when the row
        // names no recordField.
        if (info.kind == engine::FieldKind::String && recordField.empty())
          texts.push_back(static_cast<const std::string*>(info.ptr));
        // A list of records: each Struct is opened and only its text called recordField is taken.
        // With the row for "controllers", two records whose "controller" texts are "walker" and
        // "runner" give those two names, and the other parts of the records are passed over.
        if (info.kind != engine::FieldKind::Struct || recordField.empty()) continue;
        engine::FieldList record;
        info.visitStruct(info.ptr, record);
        for (const engine::FieldInfo& part : record.fields)
          if (part.kind == engine::FieldKind::String && part.name == recordField)
            texts.push_back(static_cast<const std::string*>(part.ptr));
      }
    }
  }
  // Empty for an empty list and for a field that is neither a text nor a list, and then the caller
  // has nothing to look up.
  return texts;
}

// Walks four levels: component, field, table row, name. A field is looked up only if a row matches
// both its name and the component's class, and each name that cannot be found becomes one report,
// so a list with three bad names gives three.
void CheckAssetNames(DataCheckContext& context) {
  context.ForEach<engine::Component>([&](const CheckedFile& file, engine::Component& component) {
    engine::FieldList fields;
    component.VisitFields(fields);
    for (const engine::FieldInfo& field : fields.fields) {
      for (const AssetField& asset : ASSET_FIELDS) {
        if (asset.field != field.name || !Declares(component.Type(), asset.component)) continue;
        for (const std::string* name : TextsOf(field, asset.recordField)) {
          if (name->empty()) continue;  // no sound, no picture: allowed
          // Filled by the controller lookup alone; clips and sprites answer just yes or no, and
          // their message is made below.
          std::string problem;
          bool found = false;
          switch (asset.kind) {
            case AssetKind::Clip:
              found = context.ClipExists(*name);
              break;
            case AssetKind::Sprite:
              found = context.SpriteExists(*name);
              break;
            case AssetKind::Controller:
              // Stricter than the other two lookups: the controller file must also load, so a file
              // that exists but is broken is reported with the reason for it.
              found = context.ControllerExists(*name, problem);
              break;
          }
          if (found) continue;
          // A missing clip "boom" becomes: no sound clip named "boom". A controller keeps the more
          // exact text from its lookup and gets the general one only if that text is empty.
          if (problem.empty() || asset.kind != AssetKind::Controller)
            problem = fmt::format("no {} named \"{}\"", KindName(asset.kind), *name);
          // For a list, the field named is the list itself, with no index; the bad name in the
          // message tells which element is meant.
          context.Report(file, component, field.name, problem);
        }
      }
    }
  });
}

}  // namespace

// CheckAssetNames is local to this file and nothing here calls it, so this line is its one link to
// the rest of the program.
QM_DATA_CHECK(CheckAssetNames)

}  // namespace qm::app
