/*
 * Gives three enumerations fixed numbers and ties their values to text names, so that a row of the
 * item table can be turned into a typed value. Each enum is followed by its own name table, which
 * has to be extended together with it. The numbers of the three enums are independent of each
 * other, so moving between a unit and its fragment goes through the fragment table rather than a
 * cast.
 */
#pragma once
// Enumerations whose values are named by rows of the item table (enumType "DrawItem", "Fragment", "MainBoxType").
#include <cstdint>

#include "engine/base/enum_info.h"

// Unit kinds: soldiers, home bases, bosses and the one hero template.
enum class DrawItem : int32_t {
    Infantry = 0,
    Archer = 1,
    Calvary = 2,
    Catapult = 3,
    BasePurple1 = 4,
    BaseOrange1 = 5,
    TempBoss = 6,
    Brannoc = 7,
    Suicide = 8,
    IronFist = 9,
    Rocket = 10,
    Pirate = 11,
    Berserker = 12,
    FireDragon = 13,
    BaseGreen1 = 14,
    TempBoss0 = 15,
};

QF_ENUM_NAMES(DrawItem, "DrawItem", {DrawItem::Infantry, "Infantry"}, {DrawItem::Archer, "Archer"},
              {DrawItem::Calvary, "Calvary"}, {DrawItem::Catapult, "Catapult"}, {DrawItem::BasePurple1, "BasePurple1"},
              {DrawItem::BaseOrange1, "BaseOrange1"}, {DrawItem::TempBoss, "TempBoss"}, {DrawItem::Brannoc, "Brannoc"},
              {DrawItem::Suicide, "Suicide"}, {DrawItem::IronFist, "IronFist"}, {DrawItem::Rocket, "Rocket"},
              {DrawItem::Pirate, "Pirate"}, {DrawItem::Berserker, "Berserker"}, {DrawItem::FireDragon, "FireDragon"},
              {DrawItem::BaseGreen1, "BaseGreen1"}, {DrawItem::TempBoss0, "TempBoss0"});

// Fragment items of the soldiers and heroes.
enum class Fragment : int32_t {
    InfantryFragment = 0,
    ArcherFragment = 1,
    CalvaryFragment = 2,
    CatapultFragment = 3,
    // The first four numbers equal those of the matching DrawItem soldiers, but Suicide is 8 there
    // and 4 here, since the base and boss kinds have no fragment.
    SuicideFragment = 4,
    IronFistFragment = 5,
    RocketFragment = 6,
    PirateFragment = 7,
    BerserkerFragment = 8,
    FireDragonFragment = 9,
    BrannocFragment = 10,
    // This one and the next two make up the GameBonusFactory list whose draw weight falls with
    // ownership; BrannocFragment and YsoldeFragment keep their configured weight.
    OstrelFragment = 11,
    TavishFragment = 12,
    MerrowinFragment = 13,
    YsoldeFragment = 14,
};

// GameBonusFactory parses an item row's enumName against these strings, so a string changed here
// must change in the table too, or a limited fragment silently keeps its full weight.
QF_ENUM_NAMES(Fragment, "Fragment", {Fragment::InfantryFragment, "InfantryFragment"},
              {Fragment::ArcherFragment, "ArcherFragment"}, {Fragment::CalvaryFragment, "CalvaryFragment"},
              {Fragment::CatapultFragment, "CatapultFragment"}, {Fragment::SuicideFragment, "SuicideFragment"},
              {Fragment::IronFistFragment, "IronFistFragment"}, {Fragment::RocketFragment, "RocketFragment"},
              {Fragment::PirateFragment, "PirateFragment"}, {Fragment::BerserkerFragment, "BerserkerFragment"},
              {Fragment::FireDragonFragment, "FireDragonFragment"}, {Fragment::BrannocFragment, "BrannocFragment"},
              {Fragment::OstrelFragment, "OstrelFragment"}, {Fragment::TavishFragment, "TavishFragment"},
              {Fragment::MerrowinFragment, "MerrowinFragment"}, {Fragment::YsoldeFragment, "YsoldeFragment"});

// Main-screen box kinds (Normal and High fill from points; the others picture the store draws).
enum class MainBoxType : int32_t {
    Normal = 0,
    High = 1,
    HeroNormal = 2,
    HeroHigh = 3,
    SoldierNormal = 4,
    SoldierHigh = 5,
};

QF_ENUM_NAMES(MainBoxType, "MainBoxType", {MainBoxType::Normal, "Normal"}, {MainBoxType::High, "High"},
              {MainBoxType::HeroNormal, "HeroNormal"}, {MainBoxType::HeroHigh, "HeroHigh"},
              {MainBoxType::SoldierNormal, "SoldierNormal"}, {MainBoxType::SoldierHigh, "SoldierHigh"});
