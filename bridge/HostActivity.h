#pragma once
// The app's Java activity that the game calls into: ads, rating, gallery,
// analytics and random numbers are static methods of this class.

inline constexpr const char* kHostActivityClass = "com/sunnyquill/ovenfrolic/OvenFrolicAndroid";
