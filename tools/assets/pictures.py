"""Draws every picture of the game into the asset folder given on the command line."""
import sys

import cards
import common
import effects
import flags
import ui


def main():
    common.set_output(sys.argv[1])
    cards.build()
    flags.build()
    ui.build()
    effects.build()


if __name__ == "__main__":
    main()
