# A failed run and its clean retry: in level 6's first maze the caterpillar climbs at the first
# gap and, with the next gap left empty, stops there. After the red flash and the try-again
# line it stands on the start tile again with nothing of that run left: every part at rest at its
# own size, no climb, swim, dig or eating carried over. Then the maze is solved.
frames 1
until-label mommyMenu1 30000
advance 1500
tap-name playGame1
until-label levelMenu 10000
advance 8000
tap-name segment6
until-label game 15000
maze-until ready 60000
maze-expect maze=602
maze-place climb 1 3
maze-go
advance 2600
maze-expect climb=1 underground=0 eating=0 parts=climb:
screenshot 01-climbing.png
maze-until ready 60000
maze-expect failures=1
maze-expect caterpillar cell=0,3 heading=right render=0 start=0 lit=0 swim=0 climb=0 underground=0 eating=0 parts=-:0,-:0,-:0,-:0,-:0
screenshot 02-back-on-the-start.png
maze-solve
maze-go
maze-until ready 90000
maze-expect round=2/3 level=6 enable=1 failures=0
