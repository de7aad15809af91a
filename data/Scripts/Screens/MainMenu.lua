-- The main menu: play, options, players, credits and quit.

CMainMenu = Class(ScreenBase)

function CMainMenu:Build()
  local s = self.screen
  UI.Backdrop(s, false)
  UI.Picture(s, "data/texture/logo/title.png", 600, 140, 2)
  local player = GM:GetCurrPlayer()
  local welcome = GetString("MENU_WELCOME") .. (player and player.name or "") .. "!"
  UI.Text(s, MAIN_FONT, welcome, 600, 262, COLOR_HIGHLIGHT)

  local playKey = "MENU_PLAY"
  if Game.IsCompleted() then
    playKey = "MENU_PLAY_AGAIN"
  elseif Game.HasValue("Seen", "Intro", "Progress") then
    playKey = "MENU_CONTINUE"
  end
  local y = 340
  for _, entry in ipairs({ { "play", playKey }, { "options", "MENU_OPTIONS" }, { "players", "MENU_PLAYERS" },
                           { "credits", "MENU_CREDITS" }, { "quit", "MENU_QUIT" } }) do
    UI.Button(s, "big", entry[1], 600, y, entry[2])
    y = y + 78
  end
  UI.Text(s, MAIN_FONT, GetString("MENU_VERSION") .. GAME_VERSION, 1010, 750, "A0F3E9D2", 1)

  -- A few sparks drift from the lit windows of the manor.
  local sparks = CreateParticleSystemEntity("data/particles/sparkle.psi", "ParticleSparkle")
  sparks:AttachTo(s)
  sparks:SetXY(240, 420)
  sparks:SetZ(1)
  sparks:GetParticleSystem():Fire()

  Game.PlayMusic("menu")
  Game.PlayAmbient("night")
end

function CMainMenu:OnButton(name)
  if name == "play" then
    Game.Play()
  elseif name == "options" then
    Game.ShowOptions()
  elseif name == "players" then
    Game.ShowProfiles(true)
  elseif name == "credits" then
    Game.ShowCredits()
  elseif name == "quit" then
    GM:SavePlayers()
    APP:PerformExit()
  end
end
