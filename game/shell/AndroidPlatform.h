#pragma once
// The eight Android stores a build is made for, by the number the scene and the catalogue use.
enum class AndroidPlatform : int {
  Google = 0,
  HuaWei = 1,
  Vivo = 2,
  TapTap = 3,
  C360 = 4,
  XiaoMi = 5,
  SamSung = 6,
  MeiZu = 7,
};
