# The back key in the maze game shows the exit dialog, which stays up as long as on the level
# menu (the game runs at a higher frame rate than the menus); a second press while it shows takes
# the child to the main menu. After it has played out, a press shows it again.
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
key back
advance 1500
screenshot exit-dialog.png
expect-label game
advance 2500
key back
advance 1500
expect-label game
key back
until-label mommyMenu1 1000
