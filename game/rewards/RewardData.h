#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/advertisement/RewardRequest.h"
#include "framework/TypeName.h"

namespace Korvo::Blockhaul {

// What a rewarded video pays for, attached to its request; analytics reads the kind and
// its Data.
class RewardData : public Advertisement::IRewardData {
 public:
  RewardData() = default;
  explicit RewardData(std::any data) : Data(std::move(data)) {}
  std::any Data;
};

// Coins: where they were offered ("Success", "RandomRewarded") and how many (−1: not a
// fixed amount).
class CurrencyRewardData : public RewardData {
 public:
  CurrencyRewardData(std::string place, int32_t currency) : RewardData(place), Place(std::move(place)), Currency(currency) {}
  std::string Place;
  int32_t Currency;
};

// The treasure taken, by its id.
class TreasureRewardData : public RewardData {
 public:
  explicit TreasureRewardData(std::string id) : RewardData(id), ID(std::move(id)) {}
  std::string ID;
};

// More keys in the chests popup.
class KeyRewardData : public RewardData {};

// The rewarded coin offer ("Shop").
class GameOverRewardData : public RewardData {
 public:
  explicit GameOverRewardData(std::string place) : RewardData(place), Place(std::move(place)) {}
  std::string Place;
};

// The new stone upgrade value.
class ArrowMultiplierRewardData : public RewardData {
 public:
  explicit ArrowMultiplierRewardData(float value) : RewardData(value), Value(value) {}
  float Value;
};

// The new income upgrade value.
class IncomeMultiplierRewardData : public RewardData {
 public:
  explicit IncomeMultiplierRewardData(int32_t value) : RewardData(value), Value(value) {}
  int32_t Value;
};

// A booster granted by video, by its class.
class BoosterRewardData : public RewardData {
 public:
  explicit BoosterRewardData(Korvo::Type booster) : RewardData(booster), Booster(booster) {}
  Korvo::Type Booster;
};

}  // namespace Korvo::Blockhaul
