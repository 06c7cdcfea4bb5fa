# The testers' jump starts the maze it opens clean, whatever the maze on screen was doing.
# Made while the caterpillar says its try-again line after a failed run: the new maze walks in,
# slides its commands in and speaks its intro with the child's input still off (the old run's
# reset must not reach the new maze's tiles or switch input on). Made once the caterpillar stands
# on the target: the next maze is not taken as solved; a run over its empty gaps fails there.
# devices: tablet phone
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
maze-until ready 40000
maze-go
advance 4000
maze-expect failures=1
maze-expect parts=talk
maze-open 103
advance 1000
maze-expect maze=103 round=1/3 level=1 enable=0 failures=0
advance 2000
maze-expect parts=talk
maze-expect enable=0
maze-until ready 40000
maze-expect maze=103 round=1/3 level=1 enable=1 failures=0
maze-solve
maze-go
maze-until target 40000
maze-open 102
maze-until ready 40000
maze-expect maze=102 round=1/3 level=1 enable=1 failures=0
maze-go
maze-until ready 40000
maze-expect maze=102 round=1/3 level=1 enable=1 failures=1
