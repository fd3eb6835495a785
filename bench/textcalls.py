def tag(n):
    s = 'item'
    return s + str(n)


def main():
    c = 0
    for i in range(1, 300001):
        t = tag(i)
        c = c + len(t)
    print(c)


main()
