# Level 1's feeding game with a child's mistakes: wrong clumps fed (the caterpillar says no, spits
# them out, turns back and asks again; from the second wrong one a sparkle shows the right one),
# a leaf tapped but not moved (it stays on its branch); the level still ends and opens level 2.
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
advance 4500
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until feeding 40000
feed-until ready 30000
feed wrong 1
advance 1500
screenshot feeding-spit.png
feed-until ready 40000
feed-expect wrong=1
expect-trace audio--QRB_Numbers_Try_Again
feed wrong 2
feed-until ready 40000
feed-expect wrong=2
screenshot feeding-hint.png
feed right 1
feed-until ready 40000
feed-expect round=2/3 wrong=0
feed-expect leaf place=1
tap-name place1
feed-until ready 40000
feed-expect wrong=0
feed wrong 1
feed-until ready 40000
feed right 1
feed-until ready 40000
feed-expect round=3/3
feed right 1
feed-until ended 40000
until-label levelMenu 20000
expect-setting maxLevel 2
