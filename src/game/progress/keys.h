#pragma once
// Every progress key the game code names, in one place. The texts are what saves hold: renaming one
// would orphan that value in every existing save, so a constant's text never changes. The identifier
// is the stored text itself, so a key found in a save can be grepped for as is.
//
// Keys whose names come from content (the settings asset's key fields, the garage's prefixes) and the
// keys the platform kits keep on their own are not here.

namespace game::keys {

// Wallet.
inline constexpr char TotalCoins[] = "TotalCoins";
inline constexpr char TotalGems[] = "TotalGems";

// The mode the next "GamePlay" load plays: each flag is 1 for its mode. "MM" is the multiplayer
// difficulty, "Mode" the career reward's mode.
inline constexpr char LevelMode[] = "LevelMode";
inline constexpr char TimeTrialMode[] = "TimeTrialMode";
inline constexpr char RampMode[] = "RampMode";
inline constexpr char HurdleMode[] = "HurdleMode";
inline constexpr char FreeMode[] = "FreeMode";
inline constexpr char FlyingMode[] = "FlyingMode";
inline constexpr char FlyMode[] = "FlyMode";
inline constexpr char MM[] = "MM";
inline constexpr char Mode[] = "Mode";
inline constexpr char selectedMode[] = "selectedMode";
inline constexpr char mmMode[] = "mmMode";

// The selected level of each mode.
inline constexpr char SelectedLevelNoTimeTrial[] = "SelectedLevelNoTimeTrial";
inline constexpr char SelectedLevelNoRamp[] = "SelectedLevelNoRamp";
inline constexpr char LevelsHurdleMode[] = "LevelsHurdleMode";
inline constexpr char LevelsNewFreeMode[] = "LevelsNewFreeMode";
inline constexpr char SelectedFlyingLevel[] = "SelectedFlyingLevel";
inline constexpr char SelectedMissionLevel[] = "SelectedMissionLevel";
inline constexpr char CurrentLevel[] = "CurrentLevel";
inline constexpr char LevelsDone[] = "LevelsDone";

// The highest unlocked level of each mode.
inline constexpr char UnlockedLevelNott[] = "UnlockedLevelNott";
inline constexpr char UnlockedLevelNoRm[] = "UnlockedLevelNoRm";
inline constexpr char UnlockedLevelHurdleMode[] = "UnlockedLevelHurdleMode";
inline constexpr char UnlockedLevelFreeMode[] = "UnlockedLevelFreeMode";
inline constexpr char UnlockedFlyingLevels[] = "UnlockedFlyingLevels";
// Highway missions: the prefix plus the mission index, 1 when unlocked.
inline constexpr char UnlockedLevelsHigh[] = "UnlockedLevelsHigh";
inline constexpr char UnlockedLevelsHigh0[] = "UnlockedLevelsHigh0";

// Modes opened by a win.
inline constexpr char UnlockLevelTime[] = "UnlockLevelTime";
inline constexpr char UnlockLevelHurdle[] = "UnlockLevelHurdle";
inline constexpr char UnlockLevelFree[] = "UnlockLevelFree";
inline constexpr char UnlockLevelMulti[] = "UnlockLevelMulti";

// Which level list the main menu returns to after a level.
inline constexpr char ShowLevelCareer[] = "ShowLevelCareer";
inline constexpr char ShowLevelTimeTrial[] = "ShowLevelTimeTrial";
inline constexpr char ShowLevelRampMode[] = "ShowLevelRampMode";
inline constexpr char ShowLevelHurdleMode[] = "ShowLevelHurdleMode";
inline constexpr char ShowLevelFlyMode[] = "ShowLevelFlyMode";

// Vehicles and weapons.
inline constexpr char NewFreeModeBike[] = "NewFreeModeBike";
inline constexpr char FlyingModeCar[] = "FlyingModeCar";
inline constexpr char selectedCar[] = "selectedCar";
inline constexpr char selectedGun[] = "selectedGun";
inline constexpr char SelectedModeIndex[] = "SelectedModeIndex";
inline constexpr char Health[] = "Health";
inline constexpr char _counter[] = "_counter";  // seconds of gun fire left

// The race.
inline constexpr char PlayerVehicle[] = "PlayerVehicle";
inline constexpr char AiDifficulty[] = "AiDifficulty";
inline constexpr char Opponents[] = "Opponents";
inline constexpr char Laps[] = "Laps";
inline constexpr char _mypos[] = "_mypos";

// The highway run's takings.
inline constexpr char Coins[] = "Coins";
inline constexpr char Currency[] = "Currency";
inline constexpr char Reward2[] = "Reward2";
inline constexpr char totlmony[] = "totlmony";

// Profile and multiplayer.
inline constexpr char PlayerName[] = "PlayerName";
inline constexpr char UserName[] = "UserName";
inline constexpr char OpponentName[] = "OpponentName";
// The rivals of the next race as the versus or tier screen showed them, one name per line.
inline constexpr char RaceRivals[] = "RaceRivals";
inline constexpr char SelectedAvatar[] = "SelectedAvatar";
inline constexpr char avatarImg[] = "avatarImg";
inline constexpr char _profileImgIndex[] = "_profileImgIndex";
inline constexpr char _time[] = "_time";
inline constexpr char _total[] = "_total";
inline constexpr char FirstTime[] = "FirstTime";
inline constexpr char singlePlayer[] = "singlePlayer";

// First launch, ads, daily reward, rating.
inline constexpr char IsFirstTime[] = "IsFirstTime";
inline constexpr char CanCallAds[] = "CanCallAds";
inline constexpr char ShowAdsNow[] = "ShowAdsNow";
inline constexpr char DateInitialized[] = "DateInitialized";
inline constexpr char DateInitializedUnreadable[] = "DateInitializedUnreadable";
inline constexpr char NeverShowRateUs[] = "NeverShowRateUs";
inline constexpr char level3RateUsShown[] = "level3RateUsShown";
inline constexpr char level6RateUsShown[] = "level6RateUsShown";

}  // namespace game::keys
