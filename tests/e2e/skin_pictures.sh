# What a window of the disk must show outside the show's own areas, for the checks
# that compare a screenshot with the skin. Sourced; needs ImageMagick.

# The areas the show draws in, blacked out: the effect area and the information line.
show_areas=(-fill black -draw "rectangle 5,39 260,230" -draw "rectangle 15,23 270,29")

# Writes OUT, the skin with its white line and the show's areas blacked out, from the
# pictures the previews tool PREVIEWS writes into the scratch directory DIR.
expected_skin() {
  mkdir -p "$2/previews"
  "$1" "$2/previews" >/dev/null
  convert "$2/previews/skin.png" -fill white -draw "line 2,234 283,234" "${show_areas[@]}" "$3"
}

# How many pixels differ between two pictures of one size.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Writes OUT, the window picture SHOWN with the show's areas blacked out.
outside_show() { convert "$1" "${show_areas[@]}" "$2"; }
