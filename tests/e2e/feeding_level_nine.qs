# devices: tablet phone tallphone
# Level 9 on the tall phone, for a child who has opened it: its three mazes, then the feeding
# game's number lines of 3, 5 and 10 leaves fed in order; the level ends and level 10 opens.
frames 1
until-label mommyMenu1 30000
advance 3000
tap-name playGame1
until-label levelMenu 10000
advance 8000
tap-name segment9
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
feed-expect round=1/3
feed-expect asks=line 3 next=1
screenshot feeding-round1.png
feed right 1
feed-until ready 40000
feed-expect asks=line 3 next=2
feed-round 90000
feed-until ready 40000
feed-expect round=2/3
feed-expect asks=line 5
screenshot feeding-round2.png
feed-round 90000
feed-until ready 40000
feed-expect round=3/3
feed-expect asks=line 10
screenshot feeding-round3.png
feed-round 120000
feed-until ended 40000
until-label levelMenu 20000
expect-setting maxLevel 10
