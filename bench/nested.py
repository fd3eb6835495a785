def cell(i, j):
    return (i * j) % 10


def main():
    s = 0
    for i in range(1, 301):
        for j in range(1, 301):
            s = s + cell(i, j)
    print(s)


main()
