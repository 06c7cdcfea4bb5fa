# The level menu of a child who has opened six levels, on every device profile: the resting
# caterpillar, a drag to the far segments, a press on a closed segment that opens nothing, then a
# pick that opens level 6's maze; the game's back button (two taps) returns to the level menu
# without unlocking; level 6 again (shot again: drawn from the pictures kept since the first
# entry), then a low-memory report (the kept pictures go, the game on screen keeps its own), left
# alone until the game's idle time-out returns to the level menu without unlocking either; the back key in a game shows the exit dialog and a second press goes to the main menu;
# the level menu's home button (two taps) returns to the main menu.
# devices: tablet phone tallphone
frames 1
until-label mommyMenu1 30000
expect-setting maxLevel 6
advance 1500
tap-name playGame1
until-label levelMenu 3000
levels-until ready 20000
advance 1000
screenshot 01-six-open.png
expect-named mcCaterpillar/sparkle6
tap-name mcCaterpillar/segment9
advance 3000
expect-label levelMenu
tap-name mcCaterpillar/segment6
until-label game 10000
maze-until ready 40000
screenshot 02-game.png
tap-name theBackButtonMc
advance 300
tap-name theBackButtonMc
until-label levelMenu 3000
expect-setting maxLevel 6
expect-setting newLevel false
levels-until ready 20000
screenshot 03-back-to-levels.png
tap-name mcCaterpillar/segment6
until-label game 10000
maze-until ready 40000
screenshot 03b-game-again.png
lifecycle low-memory
expect-trace kept pictures dropped
advance 500
expect-not-blank
until-label levelMenu 900000
expect-setting maxLevel 6
expect-setting newLevel false
levels-until ready 20000
screenshot 04-after-idle-time-out.png
advance 700
tap-name theHomeButtonMc
advance 300
tap-name theHomeButtonMc
until-label mommyMenu1 3000
advance 1500
tap-name playGame1
until-label levelMenu 3000
levels-until ready 20000
tap-name mcCaterpillar/segment2
until-label game 10000
maze-until ready 40000
key back
advance 300
screenshot 05-game-exit-dialog.png
key back
until-label mommyMenu1 3000
expect-setting newLevel false
