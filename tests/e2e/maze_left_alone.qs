# A maze left alone: the caterpillar waits, plays its idle animation, says the instruction, and
# 180 s after its idle pass has ended the level flow leaves the maze game for the level menu as a
# time-out (195 to 204 s after the wait began, plus the animation and the voice): no level opens.
frames 1
until-label mommyMenu1 30000
advance 3000
tap-name mcAccept
advance 2000
tap-name playGame1
until-label levelMenu 10000
advance 8000
tap-name segment1
until-label game 15000
maze-until ready 60000
advance 190000
expect-label game
until-label levelMenu 30000
expect-setting maxLevel 1
expect-setting newLevel false
