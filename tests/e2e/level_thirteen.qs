# The end of the road: a child with all 13 levels open drags the caterpillar to its last segment,
# plays level 13 through (its mazes, then its three feeding rounds), and comes back to the level
# menu's celebration: fireworks, the crowned caterpillar, every segment open; the game counts as
# completed and the celebration plays once (level_thirteen.restart).
frames 1
until-label mommyMenu1 30000
expect-setting gameCompleted false
advance 1500
tap-name playGame1
until-label levelMenu 3000
levels-until ready 20000
screenshot 01-all-open.png
drag 1020 580 100 580 700
advance 500
screenshot 02-dragged-to-thirteen.png
tap-name mcCaterpillar/segment13
until-label game 15000
maze-until ready 90000
maze-solve
maze-go
maze-until ready 90000
maze-solve
maze-go
maze-until ready 90000
maze-solve
maze-go
maze-until feeding 90000
feed-until ready 30000
feed-round 120000
feed-until ready 40000
feed-round 120000
feed-until ready 40000
feed-round 120000
feed-until ended 40000
expect-setting gameCompleted true
until-label levelMenu 20000
expect-setting maxLevel 13
expect-setting newLevel false
frames 3
screenshot 03-celebration.png
advance 2500
screenshot 04-fireworks.png
levels-until ready 20000
expect-setting playRewardCelebration false
advance 2000
screenshot 05-completed.png
